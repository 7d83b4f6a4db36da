#pragma once
// Shared set-up for the task tests: a clean scheduler per test, unhandled failures collected instead of
// printed, and frames driven with hand-made times (no sleeping).
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/tasks/TaskScheduler.h"

namespace Engine::TaskTesting {

inline std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler().Reset();
        Scheduler().SetUnhandledExceptionHandler([this](std::exception_ptr e) { unhandled.push_back(e); });
    }
    void TearDown() override {
        Scheduler().Reset();
        Scheduler().SetUnhandledExceptionHandler(nullptr);
    }

    static TaskScheduler& Scheduler() { return TaskScheduler::Instance(); }

    // One frame of the game loop as far as tasks see it: real time advances by dt, game time by
    // dt * timeScale, then the continuation phase runs.
    void Frame(double dt = 0.25) {
        ++frame;
        realTime += dt;
        gameTime += dt * timeScale;
        Scheduler().Tick(realTime, gameTime, frame);
        Scheduler().RunPending();
    }
    void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    double realTime = 0.0;
    double gameTime = 0.0;
    double timeScale = 1.0;
    std::uint64_t frame = 0;
    std::vector<std::exception_ptr> unhandled;
};

}  // namespace Engine::TaskTesting
