#pragma once
// The game's test world: a fresh save folder with its own preference store, a quiet capture of the
// engine log, the asset store filled with the shipped designer data (or left empty, for a test that
// loads a small registry or its own data), an engine runtime on the virtual clock from a fixed start
// time, and the hub. A world keeps only what differs (its scene, its cars, its
// fakes) and builds it on top.
//
// Tear-down, in this order: the runtime (with the hub and every object) before the assets the hub
// subscribed to, the hub's statics, the asset store, the server clock, the log capture, then the
// save folder (unset, pending background writes finished, removed).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "support/LogCapture.h"
#include "support/SaveFolder.h"

namespace Pellucor::Quarnvane {
class DV;
}

namespace TestSupport {

// 2026-01-01T00:00:00Z: every world starts its device clock there, so runs repeat.
inline constexpr std::int64_t kWorldStartUtcMicros = 1767225600LL * 1000000LL;

struct WorldOptions {
    enum class Data {
        Shipped,        // <data>/assets, as the game loads it
        RegistryTypes,  // an empty store with the registry's and the channels' asset types
        Empty,          // an empty store; the test registers the asset types it needs
    };
    std::string_view tag = "qv-world";  // start of the save folder's name
    Data data = Data::Shipped;
    // Creates the hub and steps one frame so that it starts; off for a world that loads its own
    // registry or adds objects before the first frame (then it calls StartHub itself).
    bool hub = true;
    bool saveFolder = true;
    std::string saveSubfolder{};  // the save folder inside the temporary one ("" for itself)
    bool preferences = true;      // a preference store of the world's own
    Engine::RuntimeSettings runtime{};
    std::int64_t startUtcMicros = kWorldStartUtcMicros;
};

class TestWorld {
public:
    TestWorld() : TestWorld(WorldOptions{}) {}
    explicit TestWorld(const WorldOptions& options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // The hub on an object of its own, not yet started.
    Pellucor::Quarnvane::DV* CreateHub();
    // CreateHub and one frame, so that it starts and subscribes the registry's assets.
    Pellucor::Quarnvane::DV* StartHub();

    // The save folder; empty without one.
    std::filesystem::path SaveFolder() const { return save ? save->Save() : std::filesystem::path{}; }
    // A file of the save folder, once the saves asked for so far are on disk.
    std::filesystem::path File(const std::string& name) const { return save->File(name); }

    std::optional<ScopedSaveFolder> save;
    LogCapture log;
    // Reset by a test that ends the engine early; the world then skips that step.
    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace TestSupport
