#pragma once
// The backend's player-file storage as the storage objects download from it. The backend client
// (online layer) implements it; the hub hands it out (DV::CloudFiles). Answers complete on the
// main thread; nothing means the request failed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace Pellucor::Quarnvane {

struct CloudFile {
    std::int32_t id = 0;
    std::string name;  // the record name with ".json"
};

class ICloudFiles {
public:
    virtual ~ICloudFiles() = default;
    virtual Engine::Task<std::optional<std::vector<CloudFile>>> ListFiles() = 0;
    virtual Engine::Task<std::optional<std::string>> FetchFile(std::int32_t id) = 0;
};

}  // namespace Pellucor::Quarnvane
