/*
 * Supplies the look for a zone, and reads the looks file that overrides the built-in defaults.
 * Loading parses into a temporary, validates it and only then hands it over, so a lookup never
 * meets a half-read set. Validation stops at the first problem and returns its text, which loading
 * prefixes with the path.
 */
#include "content/tracks/ZoneLook.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/io/Files.h"
#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane::Content {

// The first matching entry wins. The reference points into zones, so changing that vector can
// invalidate it; the fallback is static and lives on. Its own zone field keeps the default value,
// whichever zone was asked for.
const ZoneLook& ZoneLooks::Of(Zone zone) const {
    for (const ZoneLook& look : zones)
        if (look.zone == zone) return look;
    static const ZoneLook fallback;
    return fallback;
}

namespace {

bool IsColour(const Engine::Color& c) {
    // NaN compares false against both bounds, so the range tests alone would let it through;
    // isfinite catches it.
    for (float v : {c.r, c.g, c.b, c.a})
        if (!std::isfinite(v) || v < 0 || v > 1) return false;
    return true;
}

}  // namespace

std::string ValidateZoneLooks(const ZoneLooks& looks) {
    std::set<Zone> seen;
    for (size_t i = 0; i < looks.zones.size(); ++i) {
        const ZoneLook& l = looks.zones[i];
        const std::string at = "zones[" + std::to_string(i) + "] (" + Engine::EnumToString(l.zone) + ")";
        // Insertion fails on a repeated zone. Of() would never reach the second entry, so the
        // duplicate is reported instead of being ignored.
        if (!seen.insert(l.zone).second) return at + ": the zone has a look already";
        for (const auto& [name, c] : {std::pair{"ground", l.ground},
                                      {"dirt", l.dirt},
                                      {"gravel", l.gravel},
                                      {"sky", l.sky},
                                      {"horizon", l.horizon},
                                      {"skyGround", l.skyGround},
                                      {"sun", l.sun},
                                      {"ambient", l.ambient},
                                      {"foliage", l.foliage},
                                      {"trunk", l.trunk},
                                      {"rock", l.rock},
                                      {"barrier", l.barrier},
                                      {"accent", l.accent}})
            if (!IsColour(c)) return at + "." + name + ": every channel must lie in 0..1";
        // Written as a negated range so that NaN, which fails every comparison, is rejected too;
        // the pitch and fog checks work the same way.
        if (!(l.sunIntensity >= 0 && l.sunIntensity <= 4)) return at + ".sunIntensity must lie in 0..4";
        if (!(l.sunPitch > 0 && l.sunPitch <= 90)) return at + ".sunPitch must lie in 0..90 (above 0)";
        if (!std::isfinite(l.sunYaw)) return at + ".sunYaw must be a finite number";
        // The default 60 and 650 pass; 60 and 60 fail, because the end must lie strictly beyond
        // the start.
        if (!(l.fogStart >= 0 && l.fogEnd > l.fogStart && l.fogEnd <= 5000))
            return at + ": the fog must start at 0 m or more and end after it, by 5000 m";
    }
    return "";
}

bool LoadZoneLooks(const std::string& path, ZoneLooks& out, std::string& error) {
    error.clear();
    std::error_code ec;
    // Here out keeps what the caller passed; with an empty zones list, Of() falls back for every
    // zone.
    if (!std::filesystem::exists(path, ec)) return true;
    const std::optional<std::string> text = Engine::Files::ReadAllText(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    // Both failures below return before the move, which is what keeps out unchanged.
    ZoneLooks fresh;
    if (Engine::JsonReadResult read = Engine::Json::FromString(*text, fresh); !read) {
        error = path + ": " + read.error;
        return false;
    }
    if (std::string problem = ValidateZoneLooks(fresh); !problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    out = std::move(fresh);
    return true;
}

}  // namespace Pellucor::Quarnvane::Content
