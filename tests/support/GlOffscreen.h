#pragma once
// Test fixtures that draw with the OpenGL back end offscreen (EGL surfaceless). GlContextTest makes
// one context per test suite; where none can be made, every test of the suite is skipped with the
// reason. GlOffscreenTest adds a fresh runtime on the virtual clock per test and reads the screen
// back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"

namespace TestSupport {

class GlContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        std::string error;
        context_ = Engine::EglContext::Create(error).release();
        if (!context_) skipReason_ = error;
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    // Derived fixtures call this first and return when IsSkipped().
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL: " << skipReason_;
    }

    inline static Engine::EglContext* context_ = nullptr;
    inline static std::string skipReason_;
};

class GlOffscreenTest : public GlContextTest {
protected:
    GlOffscreenTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        GlContextTest::SetUp();
        if (IsSkipped()) return;
        Restart(width_, height_);
    }
    void TearDown() override { runtime_.reset(); }

    // A new runtime and back end drawing a screen of the given size.
    void Restart(int width, int height) {
        runtime_.reset();
        runtime_ = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>());
        Resize(width, height);
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        gl_ = backend.get();
        Engine::RenderSystem::Get().SetBackend(std::move(backend));
    }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        Engine::RenderSystem::Get().SetScreenSize(width, height);
    }

    // Runs one frame and reads the screen, bottom row first.
    std::vector<Engine::Color32> Frame() {
        runtime_->RunFrames(1);
        return gl_->ReadScreen();
    }
    Engine::Color32 At(const std::vector<Engine::Color32>& px, int x, int y) const {
        return px.at(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x));
    }
    void ForEach(const std::vector<Engine::Color32>& px,
                 const std::function<void(int, int, Engine::Color32)>& f) const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) f(x, y, At(px, x, y));
    }

    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::GlRenderBackend* gl_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace TestSupport
