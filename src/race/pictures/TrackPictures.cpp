/*
 * Produces the minimap and race-line pictures of a track and writes them with the JSON that
 * describes them. MakeForScene loads a scene, finds its setup and passes it to Make, whose
 * finished set goes to Write. For the built-in minimap, CollectRoad turns the section graph into
 * strips of left and right edges; MinimapBounds measures those strips and DrawMinimap paints them
 * on a Canvas, so both see the same road. The box used for drawing has to be the one stored in the
 * asset, or positions on the minimap would be off.
 */
#include "race/pictures/TrackPictures.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFile.h"
#include "engine/serialization/Json.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/SplineMetadata.h"
#include "race/graph/TrackAssistMeta.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/pictures/MinimapAsset.h"
#include "race/pictures/RaceLineGenerator.h"

namespace Pellucor::Quarnvane {

namespace {

// Most sections walked from the grid; a larger graph is a broken one.
constexpr int kMaxSections = 4096;
// Most samples along one section's spline.
constexpr int kMaxSamplesPerSection = 200000;

// One cut across the road, with left and right as seen when facing along the spline.
struct RoadEdge {
    Engine::Vector3 left, right;
};

// The strip of one section. Neighbouring edges are later joined into quads, and separate pieces
// are never joined to each other.
struct RoadPiece {
    std::vector<RoadEdge> edges;
    bool isJoker = false;
};

// Every section reachable from the grid, in walking order, once each.
std::vector<const TrackSection*> CollectSections(const Game::TrackSetup& setup) {
    std::vector<const TrackSection*> out;
    if (!setup.Navigation || !setup.Navigation->StartSection) return out;
    std::set<const TrackSection*> seen;
    std::vector<const TrackSection*> queue{setup.Navigation->StartSection};
    // A breadth-first walk by index, because pushing onto the queue while it is being read may
    // move its elements.
    for (std::size_t i = 0; i < queue.size() && out.size() < static_cast<std::size_t>(kMaxSections); ++i) {
        const TrackSection* section = queue[i];
        // The insert is what keeps the result free of duplicates: when two branches lead to the
        // same section, it can be queued twice before its first visit. It also ends the walk on a
        // closed circuit.
        if (!section || !seen.insert(section).second) continue;
        out.push_back(section);
        for (const TrackSection* next : section->FollowUps)
            if (next && !seen.count(next)) queue.push_back(next);
    }
    return out;
}

// The road's two edges every sampleSpacing metres, from the spline's width and centre offset.
std::vector<RoadPiece> CollectRoad(const Game::TrackSetup& setup) {
    std::vector<RoadPiece> pieces;
    for (const TrackSection* section : CollectSections(setup)) {
        const SplineComponent* spline = section->TrackSpline;
        if (!spline || spline->PointCount() < 2) continue;
        const float length = spline->Length();
        if (!std::isfinite(length) || length <= 0.0f) continue;
        // A positive length gives at least one step, so the division by n below is valid. If the
        // spacing were 2 m, a 9 m section would get ceil(4.5) = 5 steps of 1.8 m.
        const int n = static_cast<int>(std::min(std::ceil(length / TrackPictures::sampleSpacing),
                                                static_cast<float>(kMaxSamplesPerSection)));
        RoadPiece piece;
        piece.isJoker = section->IsJoker;
        // Runs to n inclusive, giving n + 1 samples, so that both ends of the section are covered.
        for (int i = 0; i <= n; ++i) {
            const float tf =
                spline->DistanceToTF(length * static_cast<float>(i) / static_cast<float>(n), false);
            const Engine::Vector3 p = spline->Interpolate(tf);
            Engine::Vector3 forward = spline->GetTangent(tf);
            // Dropping the height keeps the edges level and the road at its full width on slopes
            // when seen from above.
            forward.y = 0.0f;
            // A vertical or zero tangent has no heading to normalize. The sample is left out, and
            // its neighbours are joined directly.
            if (forward.sqrMagnitude() < 1e-12f) continue;
            forward = forward.normalized();
            // A quarter turn in the ground plane: heading +z (0, 0, 1) gives right (1, 0, 0).
            const Engine::Vector3 right{forward.z, 0.0f, -forward.x};
            const TrackAssistData road = GetInterpolatedMetadata<TrackAssistMeta>(*spline, tf);
            // Bad metadata narrows the road to nothing instead of spreading NaN into the bounds
            // and pixels.
            const float width = std::isfinite(road.TrackWidth) ? std::max(0.0f, road.TrackWidth) : 0.0f;
            const float offset =
                std::isfinite(road.CenterOffset) ? std::clamp(road.CenterOffset, -1.0f, 1.0f) : 0.0f;
            // The offset moves the road sideways without changing its width. For width 10 and
            // offset 0.2 the left edge is 4 m away and the right edge 6 m.
            piece.edges.push_back(
                {p - right * (width * (1.0f - offset) * 0.5f), p + right * (width * (1.0f + offset) * 0.5f)});
        }
        // A single edge spans no area, so at least two are needed.
        if (piece.edges.size() >= 2) pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A square pixel buffer tied to a world box. Fills overwrite pixels without blending, so the order
// of calls decides what ends up on top, and Blur has to follow the last fill to soften every edge.
class Canvas {
public:
    // The resolution has to be positive, since a negative one would turn into a huge element count
    // in the cast; DrawMinimap passes it through ClampSize first.
    Canvas(int resolution, const Engine::Bounds& bounds)
        : size_(resolution),
          bounds_(bounds),
          pixels_(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution),
                  TrackPictures::clearColor) {}

    // World x and z to pixel coordinates (x right, z up, rows from the bottom).
    void ToPixel(Engine::Vector3 p, float& x, float& y) const {
        // The result is not clamped; FillTriangle does the clipping. With a box starting at −100,
        // 200 m wide, on 512 pixels, x = 0 lands at 0.5 × 512 = 256.
        const Engine::Vector3 mn = bounds_.min(), size = bounds_.size();
        x = size.x > 0.0f ? (p.x - mn.x) / size.x * static_cast<float>(size_) : 0.0f;
        y = size.z > 0.0f ? (p.z - mn.z) / size.z * static_cast<float>(size_) : 0.0f;
    }

    // Each pair of neighbouring edges forms a quad, split along the diagonal from the first left
    // point to the second right point. The shift is in pixels and is used to paint the shadow from
    // the same strip.
    void FillRoad(const RoadPiece& piece, float shiftX, float shiftY, Engine::Color32 colour) {
        for (std::size_t i = 0; i + 1 < piece.edges.size(); ++i) {
            float ax, ay, bx, by, cx, cy, dx, dy;
            ToPixel(piece.edges[i].left, ax, ay);
            ToPixel(piece.edges[i].right, bx, by);
            ToPixel(piece.edges[i + 1].right, cx, cy);
            ToPixel(piece.edges[i + 1].left, dx, dy);
            FillTriangle(ax + shiftX, ay + shiftY, bx + shiftX, by + shiftY, cx + shiftX, cy + shiftY,
                         colour);
            FillTriangle(ax + shiftX, ay + shiftY, cx + shiftX, cy + shiftY, dx + shiftX, dy + shiftY,
                         colour);
        }
    }

    // One horizontal and one vertical pass of a 3-pixel box blur on premultiplied colours, so the
    // road's edges fade into the transparent ground instead of darkening.
    void Blur() {
        // Each pass works on the result of the one before, so together they average a 3 × 3 block.
        Blur(1, 0);
        Blur(0, 1);
    }

    Engine::Texture2DPtr ToTexture(const std::string& name) const {
        auto texture =
            std::make_shared<Engine::Texture2D>(size_, size_, Engine::TextureFormat::RGBA32, false, name);
        texture->SetPixels32(pixels_);
        texture->Apply(false);
        return texture;
    }

private:
    // Pixels whose centres lie inside the triangle (either winding).
    void FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Engine::Color32 colour) {
        // Twice the signed area; its sign tells the winding. Slivers and non-finite corners are
        // dropped here, before the casts to int below.
        const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (!std::isfinite(area) || std::fabs(area) < 1e-9f) return;
        // The search is limited to the triangle's own box, cut to the canvas, so a triangle wholly
        // outside leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
        const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
        const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Each value tells on which side of one edge the pixel centre lies. Multiplying by
                // the sign makes the inside non-negative for both windings.
                const float e0 = ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) * sign;
                const float e1 = ((cx - bx) * (py - by) - (cy - by) * (px - bx)) * sign;
                const float e2 = ((ax - cx) * (py - cy) - (ay - cy) * (px - cx)) * sign;
                // Zero counts as inside, so the two halves of a quad leave no gap along their
                // diagonal. A pixel hit by both just gets the same colour twice.
                if (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f) pixels_[Index(x, y)] = colour;
            }
        }
    }

    void Blur(int stepX, int stepY) {
        // The output needs a buffer of its own: writing in place would feed already blurred pixels
        // into their neighbours.
        std::vector<Engine::Color32> out(pixels_.size());
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                int r = 0, g = 0, b = 0, a = 0;
                for (int k = -1; k <= 1; ++k) {
                    // At the border the outermost pixel is counted again in place of the one
                    // beyond it.
                    const int sx = std::clamp(x + k * stepX, 0, size_ - 1);
                    const int sy = std::clamp(y + k * stepY, 0, size_ - 1);
                    const Engine::Color32 c = pixels_[Index(sx, sy)];
                    // Weighting by alpha keeps the colour of transparent pixels from bleeding into
                    // the road.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
                Engine::Color32& o = out[Index(x, y)];
                // Adding 1 rounds the average to the nearest value: one opaque pixel of three
                // gives 256 / 3 = 85, and three give 766 / 3 = 255.
                o.a = static_cast<std::uint8_t>((a + 1) / 3);
                if (a > 0) {
                    // Dividing by the summed alpha undoes the weighting. A red of 200 at alpha 255
                    // beside two transparent pixels gives (51000 + 127) / 255 = 200, so only the
                    // alpha fades. Half the divisor is added for rounding.
                    o.r = static_cast<std::uint8_t>((r + a / 2) / a);
                    o.g = static_cast<std::uint8_t>((g + a / 2) / a);
                    o.b = static_cast<std::uint8_t>((b + a / 2) / a);
                } else {
                    // With no alpha in reach there is nothing to divide by.
                    o.r = o.g = o.b = 0;
                }
            }
        }
        pixels_ = std::move(out);
    }

    std::size_t Index(int x, int y) const {
        // Row by row, widened before the multiplication so that a large canvas cannot overflow
        // int.
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x);
    }

    int size_;
    Engine::Bounds bounds_;
    std::vector<Engine::Color32> pixels_;
};

// Flattens an asset into one object, with its own fields beside type and name. Fields are copied
// last, so one called "type" or "name" would replace the value set here.
Engine::JsonValue AssetJson(const char* type, const Engine::Asset& asset) {
    Engine::JsonValue json = Engine::JsonValue::object();
    json["type"] = type;
    json["name"] = asset.name;
    const Engine::JsonValue fields = asset.WriteJson();
    for (auto it = fields.begin(); it != fields.end(); ++it) json[it.key()] = it.value();
    return json;
}

// The error text is touched only on failure, which lets Write chain several calls with one error
// string.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::string why;
    if (Engine::Files::WriteAllTextAtomic(path, bytes, &why)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

}  // namespace

std::optional<Engine::Bounds> TrackPictures::MinimapBounds(const Game::TrackSetup& setup) {
    const std::vector<RoadPiece> road = CollectRoad(setup);
    if (road.empty()) return std::nullopt;
    // A 2 m box at the centre of the first piece of road, grown round every edge.
    Engine::Bounds first(road.front().edges.front().left, Engine::Vector3::zero());
    for (const RoadEdge& edge : road.front().edges) {
        first.Encapsulate(edge.left);
        first.Encapsulate(edge.right);
    }
    // Starting from a box with thickness keeps every axis from being flat, even for a level road
    // or one running straight along x or z. ToPixel would otherwise put all points of that axis at
    // 0.
    Engine::Bounds bounds(first.center, Engine::Vector3{2.0f, 2.0f, 2.0f});
    for (const RoadPiece& piece : road)
        for (const RoadEdge& edge : piece.edges) {
            bounds.Encapsulate(edge.left);
            bounds.Encapsulate(edge.right);
        }
    // Room for the shadow, then the margin.
    const Engine::Vector3 size = bounds.size();
    Engine::Bounds shadow = bounds;
    // The offsets are fractions of the box: an offset of 0.02 on a box 500 m wide would move the
    // shadow by 10 m. Enclosing the moved copy makes room on whichever side the shadow falls.
    shadow.center += Engine::Vector3{shadowOffsetX * size.x, 0.0f, shadowOffsetZ * size.z};
    bounds.Encapsulate(shadow);
    bounds.Expand(boundsMargin);
    return bounds;
}

Engine::Texture2DPtr TrackPictures::DrawMinimap(const Game::TrackSetup& setup, const Engine::Bounds& bounds,
                                                int resolution) {
    // Clamped first, because both the canvas and the shadow shift depend on the final size.
    resolution = Engine::Texture::ClampSize(resolution);
    const std::vector<RoadPiece> road = CollectRoad(setup);
    Canvas canvas(resolution, bounds);
    const float shadowX = shadowOffsetX * static_cast<float>(resolution);
    const float shadowY = shadowOffsetZ * static_cast<float>(resolution);
    // All shadows go down before any road, so the shadow of one piece cannot cover another piece.
    // Joker lanes are painted last and stay visible where they meet the regular road.
    for (const RoadPiece& piece : road) canvas.FillRoad(piece, shadowX, shadowY, shadowColor);
    for (const RoadPiece& piece : road) canvas.FillRoad(piece, 0.0f, 0.0f, regularRoadColor);
    for (const RoadPiece& piece : road)
        if (piece.isJoker) canvas.FillRoad(piece, 0.0f, 0.0f, jokerLaneColor);
    canvas.Blur();
    return canvas.ToTexture(setup.Name + "_Minimap");
}

std::optional<TrackPictureSet> TrackPictures::Make(const Game::TrackSetup& setup,
                                                   const std::string& levelName,
                                                   const TrackPictureOptions& options) {
    std::optional<Engine::Bounds> bounds;
    Engine::Texture2DPtr minimapTexture;
    if (options.drawMinimap) {
        // A custom drawer supplies both the box and the picture, so the box stored below belongs
        // to what was really drawn. The track's sections are then not examined here.
        auto drawn = options.drawMinimap(setup, options.minimapResolution);
        if (!drawn || !drawn->second) {
            Log::Error("Failed to generate the minimap of {0}", levelName);
            return std::nullopt;
        }
        bounds = drawn->first;
        minimapTexture = std::move(drawn->second);
    } else {
        bounds = MinimapBounds(setup);
        if (!bounds) {
            Log::Error("Failed to generate the minimap of {0}: the track has no road sections", levelName);
            return std::nullopt;
        }
        minimapTexture = DrawMinimap(setup, *bounds, options.minimapResolution);
    }
    TrackPictureSet set;
    set.minimapPicture = std::make_unique<TrackPicture>();
    set.minimapPicture->name = levelName + "_MinimapTexture";
    set.minimapPicture->picture.file = options.outputFolder + "/" + levelName + "_minimap.png";
    set.minimapPicture->width = minimapTexture->width();
    set.minimapPicture->height = minimapTexture->height();
    // The move empties minimapTexture, so its width and height have to be read before this.
    set.minimapPicture->picture.SetTexture(std::move(minimapTexture));

    set.minimap = std::make_unique<MinimapAsset>();
    set.minimap->name = levelName + "_Minimap";
    set.minimap->levelName = levelName;
    // The reference carries the picture's name, which is also the address LoadTrackPictures
    // registers for it. Changing one without the other breaks the link.
    set.minimap->textureAsset = Engine::AssetReference<Engine::Asset>(set.minimapPicture->name);
    set.minimap->bounds = *bounds;

    // The scene's own guide visualizer sets the pen and size when it has one.
    Track::RaceLine::GuideVisualizer fallback;
    fallback.Resolution = options.raceLineResolution;
    fallback.Pen = std::make_shared<Engine::Material>("RaceLinePen", "RaceLinePen");
    const Track::RaceLine::GuideVisualizer* visualizer =
        setup.GetComponentInChildren<Track::RaceLine::GuideVisualizer>();
    // A visualizer without a pen is passed over entirely, its resolution included. The fallback is
    // a local object, which is enough because the pointer is not kept beyond this function.
    if (!visualizer || !visualizer->Pen) visualizer = &fallback;
    set.raceLine = RaceLineGenerator::Generate(*visualizer, setup);
    // A failed race line also discards the finished minimap, so callers get a full set or none.
    if (!set.raceLine) return std::nullopt;
    // Generate named the asset after the setup; the level name replaces that so all three assets
    // of a set share one prefix.
    set.raceLine->name = levelName + "_RaceLine";
    set.raceLine->texture.file = options.outputFolder + "/" + levelName + "_raceline.png";
    return set;
}

bool TrackPictures::Write(const TrackPictureSet& set, const std::string& levelName,
                          const TrackPictureOptions& options, std::string& error) {
    if (!set.minimap || !set.minimapPicture || !set.raceLine) {
        error = "incomplete picture set for " + levelName;
        return false;
    }
    // For a set from Make these calls return the pictures held in memory. The files named in the
    // set need not exist yet.
    const Engine::Texture2DPtr& minimap = set.minimapPicture->Texture();
    const Engine::Texture2DPtr& raceLine = set.raceLine->texture.Texture();
    if (!minimap || !raceLine) {
        error = "missing picture for " + levelName;
        return false;
    }
    const std::string root = TrackPictureFile::DataFolder() + "/";
    std::string why;
    if (!Engine::Files::CreateDirectories(root + options.outputFolder, &why)) {
        error = "cannot create " + root + options.outputFolder + ": " + why;
        return false;
    }
    Engine::JsonValue assets = Engine::JsonValue::array();
    assets.push_back(AssetJson("MinimapAsset", *set.minimap));
    assets.push_back(AssetJson("TrackPicture", *set.minimapPicture));
    assets.push_back(AssetJson("RaceLineAsset", *set.raceLine));
    Engine::JsonValue file = Engine::JsonValue::object();
    file["assets"] = std::move(assets);
    // RGBA pictures in the packing the shipped files were written with, so unchanged tracks keep
    // their files byte for byte.
    constexpr Engine::PngPacking packing = Engine::PngPacking::Unfiltered;
    // The writes run in order and stop at the first failure. The JSON comes last, so a failed
    // picture write does not leave new JSON pointing at it, though pictures already written stay
    // on disk.
    return WriteFile(root + set.minimapPicture->picture.file, Engine::EncodePng(*minimap, packing), error) &&
           WriteFile(root + set.raceLine->texture.file, Engine::EncodePng(*raceLine, packing), error) &&
           WriteFile(root + options.outputFolder + "/" + levelName + "_pictures.json",
                     Engine::Json::Dump(file, 2) + "\n", error);
}

TrackPictures::SceneResult TrackPictures::MakeForScene(Engine::SceneManager& scenes,
                                                       const std::string& sceneName,
                                                       const TrackPictureOptions& options,
                                                       std::string& error) {
    Engine::Scene* scene = scenes.LoadScene(sceneName, Engine::LoadSceneMode::Single);
    if (!scene) {
        error = "no scene named " + sceneName;
        return SceneResult::Failed;
    }
    const Game::TrackSetup* setup = nullptr;
    // The first root with a setup wins. If none has one, the last assignment leaves setup null,
    // which the test below relies on.
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if ((setup = root->GetComponent<Game::TrackSetup>())) break;
    SceneResult result = SceneResult::Skipped;
    // A garage scene or one without a setup is skipped, not failed, and leaves error untouched.
    if (setup && !setup->isGarageScene) {
        std::optional<TrackPictureSet> set = Make(*setup, sceneName, options);
        if (!set) error = "cannot draw the pictures of " + sceneName + " (see the log)";
        // Write runs only when Make gave a set, so it cannot overwrite the message set above;
        // otherwise the error comes from Write itself.
        result = set && Write(*set, sceneName, options, error) ? SceneResult::Written : SceneResult::Failed;
    }
    return result;
}

}  // namespace Pellucor::Quarnvane
