#pragma once
// The designer's car models (data/cars/models): each car's shell as a few shaped boxes, and the
// kits every car shares, sized to the car: body kits, add-ons (spoilers, hoods, side skirts,
// diffusers), wheel kits, paints and sponsor decals. Piece coordinates are shares of the car's body
// box (CarTemplateData): -1..1 across, from the body's bottom (-1) to its top (1) and beyond, and
// from the tail (-1) to the nose (1).
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Content {

// A box whose top face can be narrowed and moved: a wedge nose, a sloped cabin, a wing blade.
struct CarPiece {
    std::string name;
    Engine::Vector3 center;
    Engine::Vector3 halfSize{0.1f, 0.1f, 0.1f};
    float topScaleX = 1.0f;  // top face width over bottom face width
    float topScaleZ = 1.0f;  // top face length over bottom face length
    float topShiftZ = 0.0f;  // top face moved along the car
    // paint, trim, glass, light, tail, dark; "mirror" pieces are added again mirrored across.
    std::string material = "paint";
    bool mirror = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("center", center);
        v("halfSize", halfSize);
        v("topScaleX", topScaleX);
        v("topScaleZ", topScaleZ);
        v("topShiftZ", topShiftZ);
        v("material", material);
        v("mirror", mirror);
    }
};

struct CarPieceSet {
    std::string part;  // the car part this set belongs to, for designers
    std::vector<CarPiece> pieces;

    template <class V>
    void Fields(V& v) {
        v("part", part);
        v("pieces", pieces);
    }
};

// An add-on group: variation i belongs to the body part of mesh index i (empty when it has none).
struct CarAddOnGroup {
    std::string displayName;
    std::string type;  // Spoiler, Hood, Sideskirt, Diffuser
    std::vector<CarPieceSet> variations;

    template <class V>
    void Fields(V& v) {
        v("displayName", displayName);
        v("type", type);
        v("variations", variations);
    }
};

struct CarWheelKit {
    std::string part;
    int spokes = 5;
    float spokeWidth = 0.12f;  // share of the wheel radius
    float rimRadius = 0.68f;   // share of the wheel radius
    float dish = 0.1f;         // how far the spokes sit inside the tyre, share of its width
    float tyreWidth = 0.75f;   // share of the wheel radius
    Engine::Color rimColor{0.8f, 0.8f, 0.82f, 1.0f};
    bool solidDisc = false;

    template <class V>
    void Fields(V& v) {
        v("part", part);
        v("spokes", spokes);
        v("spokeWidth", spokeWidth);
        v("rimRadius", rimRadius);
        v("dish", dish);
        v("tyreWidth", tyreWidth);
        v("rimColor", rimColor);
        v("solidDisc", solidDisc);
    }
};

// A paint: a colour that tints the car's starter texture, or a pattern of its own.
struct CarPaint {
    std::string part;  // the paint part's name
    bool useColor = true;
    Engine::Color color = Engine::Color::white();
    std::string pattern;  // for texture paints: flake, brushed
    bool isStarterColor = false;

    template <class V>
    void Fields(V& v) {
        v("part", part);
        v("useColor", useColor);
        v("color", color);
        v("pattern", pattern);
        v("isStarterColor", isStarterColor);
    }
};

// A sponsor decal on the doors: a shape in two colours (none for the starter sponsor).
struct CarSponsor {
    std::string part;
    std::string shape;  // none, band, disc, star, chevron, diamond, bars, ring, bolt
    Engine::Color color = Engine::Color::white();
    Engine::Color accent = Engine::Color::black();

    template <class V>
    void Fields(V& v) {
        v("part", part);
        v("shape", shape);
        v("color", color);
        v("accent", accent);
    }
};

class CarModelKits : public Engine::AssetOf<CarModelKits> {
public:
    std::vector<CarPieceSet> bodyKits;  // by the body part's mesh index
    std::vector<CarAddOnGroup> addOns;
    std::vector<CarWheelKit> wheelKits;  // by the wheels part's mesh index
    std::vector<CarPaint> paints;
    std::vector<CarSponsor> sponsors;
    std::vector<CarPiece> details;  // garage-only detail: mirrors, exhausts, grille

    template <class V>
    void Fields(V& v) {
        v("bodyKits", bodyKits);
        v("addOns", addOns);
        v("wheelKits", wheelKits);
        v("paints", paints);
        v("sponsors", sponsors);
        v("details", details);
    }
};

// One car's model; its name is the address car definitions use ("Cars/Falcon/Model").
class CarModelData : public Engine::AssetOf<CarModelData> {
public:
    std::string car;  // the car template whose body box and wheels it fits
    std::vector<CarPiece> shell;
    // The starter paint's pattern: stripes, band, checker, twotone, diagonal, chevrons.
    std::string starterPattern = "stripes";
    Engine::Color stripeColor{0.55f, 0.55f, 0.58f, 1.0f};
    Engine::Color trimColor{0.12f, 0.12f, 0.13f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("car", car);
        v("shell", shell);
        v("starterPattern", starterPattern);
        v("stripeColor", stripeColor);
        v("trimColor", trimColor);
    }
};

}  // namespace Pellucor::Quarnvane::Content
