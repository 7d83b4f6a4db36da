/*
 * Lets a test state an input scenario as queue, step and compare. InputFixture owns the runtime
 * and steps its frames, while Recorder turns callbacks into text through Phase and Format, so that
 * one comparison checks their order, phase and value.
 */
#pragma once
// Shared fixture: a runtime on the virtual clock with its input system, and a recorder of action
// callbacks as "phase:value" strings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"

namespace InputTest {

inline std::string Phase(Engine::InputActionPhase p) {
    switch (p) {
        case Engine::InputActionPhase::Started:
            return "S";
        case Engine::InputActionPhase::Performed:
            return "P";
        case Engine::InputActionPhase::Canceled:
            return "C";
        default:
            return "W";
    }
}

inline std::string Format(const Engine::InputValue& v) {
    char buf[64];
    // A scalar is kept in the x component. %g drops trailing zeros, so a button prints as "1" and
    // a stick as "(0.5,0)".
    if (v.isVector)
        std::snprintf(buf, sizeof buf, "(%g,%g)", v.v.x, v.v.y);
    else
        std::snprintf(buf, sizeof buf, "%g", v.v.x);
    return buf;
}

// Records every callback of an action.
struct Recorder {
    std::vector<std::string> log;
    void Attach(Engine::InputAction& a) {
        // The callbacks keep a pointer to this Recorder, so it must stay where it is for as long
        // as the action can call them.
        auto rec = [this](const Engine::InputAction::CallbackContext& c) {
            log.push_back(Phase(c.phase) + ":" + Format(c.value));
        };
        a.started += rec;
        a.performed += rec;
        a.canceled += rec;
    }
    std::vector<std::string> Take() {
        auto out = std::move(log);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        log.clear();
        return out;
    }
};

class InputFixture : public ::testing::Test {
protected:
    Engine::Runtime rt;
    // Members are built in the order they are declared, so rt exists by the time the input system
    // is fetched. Keep it above this line.
    Engine::InputSystem& input = Engine::InputSystem::Get();
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.StepFrame();
    }
};

}  // namespace InputTest
