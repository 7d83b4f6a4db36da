#pragma once
// A fresh temporary folder that is the engine's save folder (with a preference store of its own)
// for its life. Tear-down: the preference store and the save folder unset, pending background
// writes finished, then the folder removed. Engine only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"

namespace TestSupport {

class ScopedSaveFolder {
public:
    struct Options {
        std::string_view tag = "qv-save";
        // The save folder inside the temporary folder ("" for the folder itself); not created
        // until something asks for it.
        std::string subfolder{};
        // A preference store in <folder>/prefs.json.
        bool preferences = true;
    };

    ScopedSaveFolder() : ScopedSaveFolder(Options{}) {}
    explicit ScopedSaveFolder(const Options& options)
        : folder_(options.tag), preferences_(options.preferences) {
        save_ = options.subfolder.empty() ? folder_.Path() : folder_.Path() / options.subfolder;
        Engine::Files::SetSaveFolder(save_);
        if (preferences_)
            Engine::PreferenceStore::SetCurrent(
                std::make_shared<Engine::PreferenceStore>(folder_ / "prefs.json"));
    }
    ~ScopedSaveFolder() {
        if (preferences_) Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        Engine::BackgroundWriter::WaitForAll();
    }
    ScopedSaveFolder(const ScopedSaveFolder&) = delete;
    ScopedSaveFolder& operator=(const ScopedSaveFolder&) = delete;

    // The save folder.
    const std::filesystem::path& Save() const { return save_; }
    // The temporary folder that holds it (and the preferences).
    const std::filesystem::path& Root() const { return folder_.Path(); }
    // A file of the save folder, once the saves asked for so far are on disk.
    std::filesystem::path File(const std::string& name) const {
        Engine::BackgroundWriter::Flush();
        return save_ / name;
    }

private:
    TempFolder folder_;  // removed after the destructor's body
    bool preferences_;
    std::filesystem::path save_;
};

}  // namespace TestSupport
