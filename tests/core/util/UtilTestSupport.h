#pragma once
// Shared pieces of the utility tests: a fresh save folder ("save" inside a temporary folder, not
// created until something asks for it) with the preferences beside it, and the log capture.
#include "support/LogCapture.h"
#include "support/SaveFolder.h"

namespace UtilTests {

class TempSaveFolder : public TestSupport::ScopedSaveFolder {
public:
    TempSaveFolder() : ScopedSaveFolder({.tag = "qv-util", .subfolder = "save"}) {}
};

using TestSupport::LogCapture;

}  // namespace UtilTests
