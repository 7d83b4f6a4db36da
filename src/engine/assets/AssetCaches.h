#pragma once
// The caches of shared resources that can make an entry again when it is asked for (pictures and
// meshes made in code, files read once). ReleaseUnreferencedAssets drops every entry that nothing
// but its cache holds, so that a moment that needs memory (a full-screen advert) starts with only
// what the game still uses. The data assets of the asset store are not among them: they live for
// the whole process.
#include <cstddef>
#include <functional>
#include <map>
#include <utility>

namespace Engine {

class AssetCaches {
public:
    // Drops a cache's unreferenced entries and tells how many went.
    using Release = std::function<std::size_t()>;

    // Adds a cache; the id removes it again.
    static int Add(Release release) {
        const int id = ++State().lastId;
        State().caches.emplace(id, std::move(release));
        return id;
    }
    static void Remove(int id) { State().caches.erase(id); }

    // Asks every cache, in the order they were added; the number of entries dropped.
    static std::size_t ReleaseUnreferencedAssets() {
        std::size_t released = 0;
        for (auto& [id, release] : State().caches)
            if (release) released += release();
        return released;
    }

    // The release of a map of shared pointers: the entries only the map holds (and empty ones).
    template <class Map>
    static std::size_t ReleaseUnshared(Map& map) {
        std::size_t released = 0;
        for (auto it = map.begin(); it != map.end();) {
            if (!it->second || it->second.use_count() == 1) {
                it = map.erase(it);
                ++released;
            } else {
                ++it;
            }
        }
        return released;
    }

private:
    struct Caches {
        std::map<int, Release> caches;
        int lastId = 0;
    };
    static Caches& State() {
        static Caches state;
        return state;
    }
};

}  // namespace Engine
