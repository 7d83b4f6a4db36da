#pragma once
// The secure storage of tests: keeps secrets in memory and records every call ("set key",
// "delete key"), so a test sees what was stored where.
#include <string>
#include <vector>

#include "platform/SecureStorage.h"

namespace TestSupport {

class RecordingSecureStorage : public Platform::SecureStorageMemory {
public:
    void Set(const std::string& key, const std::string& value) override {
        calls.push_back("set " + key);
        SecureStorageMemory::Set(key, value);
    }
    void Delete(const std::string& key) override {
        calls.push_back("delete " + key);
        SecureStorageMemory::Delete(key);
    }
    std::vector<std::string> calls;
};

}  // namespace TestSupport
