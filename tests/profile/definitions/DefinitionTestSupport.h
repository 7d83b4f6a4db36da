#pragma once
// A save folder with its own preference store and a capture of the log for the definition tests.
#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "support/SaveFolder.h"

namespace DefinitionTests {

class PrefsFixture : public ::testing::Test {
protected:
    // Error lines logged so far (the log event is delivered on the main thread).
    int Errors() {
        log.Dispatch();
        return log.Count(Engine::LogType::Error);
    }
    std::string LastError() const { return log.Last(Engine::LogType::Error); }

    TestSupport::ScopedSaveFolder save{{.tag = "qv-defs"}};
    TestSupport::LogCapture log;
};

}  // namespace DefinitionTests
