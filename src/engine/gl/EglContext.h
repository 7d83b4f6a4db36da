#pragma once
// An OpenGL 3.3 core context without any display or window: EGL on the surfaceless platform
// (Mesa's software rasterizer where there is no GPU). Pictures go to framebuffer objects.
#include <memory>
#include <string>

namespace Engine {

class EglContext {
public:
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Null with `error` naming what is missing (no EGL, no surfaceless platform, no GL 3.3).
    static std::unique_ptr<EglContext> Create(std::string& error);
    bool MakeCurrent();
    // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..."
    std::string Describe() const;

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace Engine
