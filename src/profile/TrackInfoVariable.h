#pragma once
// Shared variable: the current track, an entry of the track list (not owned). Equal only for the same
// entry; both absent counts as equal. Its text is the track's scene name, empty without a track.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

class TrackInfoVariable : public Engine::AssetOf<TrackInfoVariable, Variable<TrackInfo*>> {
public:
    using Variable<TrackInfo*>::ToString;
    std::string ToString() const override { return value ? value->sceneName : std::string(); }
    std::string ToString(std::string_view) const override { return ToString(); }
    std::string ToString(const FormatProvider&) const override { return ToString(); }
    std::string ToString(std::string_view, const FormatProvider&) const override { return ToString(); }
};

}  // namespace Pellucor::Quarnvane
