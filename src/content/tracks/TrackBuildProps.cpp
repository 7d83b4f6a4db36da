// The track's props: a box collider each, as the data gives it, and a drawn shape by kind in the
// zone's colours (trees, rocks, tyre stacks, crates, huts) with a shadow at its foot. The shapes
// are drawn only; what a car hits is the collider.
#include "content/tracks/TrackBuild.h"
#include "presentation/track/BlobShadow.h"

namespace Pellucor::Quarnvane::Content::TrackBuild {

namespace {

// An upright prism of `sides` faces with its foot at `foot`, closed at the top.
void Prism(MeshData& d, Vector3 foot, float radius, float height, int sides, float turn = 0) {
    // Angles run from +z towards +x. Each face ends where the next begins, so the sides join up;
    // with 6 sides each covers 60 degrees. The underside is left open.
    for (int i = 0; i < sides; ++i) {
        const float a0 = turn + 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = turn + 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0 = foot + Vector3{radius * std::sin(a0), 0, radius * std::cos(a0)};
        const Vector3 p1 = foot + Vector3{radius * std::sin(a1), 0, radius * std::cos(a1)};
        const Vector3 up = Vector3::up() * height;
        d.Quad(p1, p1 + up, p0, p0 + up);
        // Read after the side is added and before the cap's vertices go in, so that the three
        // indices point at those new vertices. Their order runs clockwise seen from above.
        const auto base = static_cast<std::uint32_t>(d.vertices.size());
        d.vertices.insert(d.vertices.end(), {foot + up, p0 + up, p1 + up});
        d.triangles.insert(d.triangles.end(), {base, base + 1, base + 2});
    }
}

}  // namespace

// Gives the terrain's world height under p. Without a terrain, or outside its area, it returns
// false and leaves y as it was, so y may be used only after true.
bool SceneBuild::GroundHeight(Vector3 p, float& y) const {
    if (!terrain_) return false;
    const Vector3 origin = terrain_->transform()->position();
    const Vector3 size = terrain_->size();
    const float lx = p.x - origin.x, lz = p.z - origin.z;
    if (lx < 0 || lz < 0 || lx > size.x || lz > size.z) return false;
    // The sample is taken at a position relative to the terrain and is a height above its origin,
    // hence the added origin.y.
    y = origin.y + terrain_->SampleHeight(lx, lz);
    return true;
}

// Works in the prop's own space, whose origin is the collider's centre. bottom is therefore
// negative for a prop standing on its place, and goes lower when the drawn shape is let down to
// the ground.
void SceneBuild::AddPropShape(GameObject* prop, const PropDescription& d, float bottom) {
    const Vector3 s = d.size;
    const Vector3 foot{0, bottom, 0};
    // One child object per colour. It gets a mesh and a material but no collider. The material's
    // name holds the part and the zone, not the prop, so a part name must stand for one colour
    // within a zone.
    auto part = [&](const std::string& name, const MeshData& mesh, Engine::Color colour) {
        GameObject* g = Child(name, prop, RaceLayers::StaticProps);
        g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh(prop->name + "_" + name));
        g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Visual("Prop_" + name + "_" + Engine::EnumToString(look_.zone), colour));
    };
    float shadow = std::max(s.x, s.z) * 1.3f;
    switch (d.kind) {
        case PropKind::tree: {
            MeshData trunk, crown, top;
            if (look_.trees == TreeShape::conifer) {
                Prism(trunk, foot, s.x * 0.14f, s.y * 0.25f, 6);
                // Four tiers narrowing upwards, each turned against the one below.
                const float widths[] = {1.9f, 1.5f, 1.1f, 0.6f};
                // Even tiers go to the crown and odd ones to the lighter top, so the shades
                // alternate. Each tier is 0.24 of the height and the next starts 0.19 higher: on a
                // 10 m tree the first spans 1.8 to 4.2 m and the second starts at 3.7 m, leaving
                // no gap.
                for (int i = 0; i < 4; ++i)
                    Prism(i % 2 ? top : crown, foot + Vector3::up() * (s.y * (0.18f + 0.19f * i)),
                          s.x * widths[i], s.y * 0.24f, 6, 0.5f * static_cast<float>(i));
                shadow = s.x * 3.0f;
            } else {
                Prism(trunk, foot, s.x * 0.14f, s.y * 0.45f, 6);
                // The boxes overlap along the height: the trunk ends at 0.45, the crown spans 0.41
                // to 0.83 and the top 0.73 to 0.99.
                crown.Box(foot + Vector3::up() * (s.y * 0.62f), {s.x * 2.1f, s.y * 0.42f, s.x * 2.1f},
                          Quaternion::Euler(0, 45, 0));
                top.Box(foot + Vector3::up() * (s.y * 0.86f), {s.x * 1.4f, s.y * 0.26f, s.x * 1.4f},
                        Quaternion::Euler(0, 20, 0));
                shadow = s.x * 2.6f;
            }
            part("Trunk", trunk, look_.trunk);
            part("Crown", crown, look_.foliage);
            part("Top", top, Shade(look_.foliage, 1.18f));
            break;
        }
        case PropKind::rock: {
            // A boulder leaning on a smaller one, within the collider's footprint and height.
            MeshData big, small;
            // Centre at 0.36 and height of 0.72 put the untilted base at the foot; the tilt then
            // sinks its lowest corner into the ground.
            big.Box(foot + Vector3{0, s.y * 0.36f, 0}, {s.x * 1.1f, s.y * 0.72f, s.z * 0.95f},
                    Quaternion::Euler(8, 25, -6));
            small.Box(foot + Vector3{s.x * 0.28f, s.y * 0.62f, -s.z * 0.12f},
                      {s.x * 0.7f, s.y * 0.55f, s.z * 0.6f}, Quaternion::Euler(-12, 60, 10));
            small.Box(foot + Vector3{-s.x * 0.45f, s.y * 0.12f, s.z * 0.35f},
                      {s.x * 0.45f, s.y * 0.3f, s.z * 0.4f}, Quaternion::Euler(0, 15, 8));
            part("Rock", big, look_.rock);
            part("Stones", small, Shade(look_.rock, 0.82f));
            break;
        }
        case PropKind::tyres: {
            // A stack of three tyres, the middle one painted.
            MeshData black, band;
            const float h = s.y / 3.0f;
            // Each tyre fills 96% of its third, which leaves a thin gap: a 0.9 m stack has 0.288 m
            // tyres every 0.3 m. Half the shorter side as radius keeps the round stack inside the
            // collider.
            for (int i = 0; i < 3; ++i)
                Prism(i == 1 ? band : black, foot + Vector3::up() * (h * i), std::min(s.x, s.z) * 0.5f,
                      h * 0.96f, 10);
            part("Tyres", black, {0.08f, 0.08f, 0.09f});
            part("Band", band, look_.accent);
            break;
        }
        case PropKind::crate: {
            MeshData boards, frame;
            boards.Box(foot + Vector3::up() * (s.y * 0.5f), s * 0.96f, Quaternion::identity());
            // The boards are 4% smaller than the crate, so the full-size frame stands out from
            // them and their faces do not flicker against each other.
            for (float z : {-0.45f, 0.0f, 0.45f})
                frame.Box(foot + Vector3{0, s.y * 0.5f, s.z * z}, {s.x, s.y, s.z * 0.08f},
                          Quaternion::identity());
            part("Boards", boards, {0.62f, 0.46f, 0.28f});
            part("Frame", frame, {0.42f, 0.30f, 0.18f});
            break;
        }
        case PropKind::hut: {
            MeshData walls, roof;
            walls.Box(foot + Vector3::up() * (s.y * 0.35f), {s.x, s.y * 0.7f, s.z}, Quaternion::identity());
            // The roof spans 0.67 to 0.97 of the height, so it overlaps the walls, which end at
            // 0.7, and it juts out by 7.5% on each side.
            roof.Box(foot + Vector3::up() * (s.y * 0.82f), {s.x * 1.15f, s.y * 0.3f, s.z * 1.15f},
                     Quaternion::identity());
            part("Walls", walls, {0.78f, 0.72f, 0.62f});
            part("Roof", roof, Shade(look_.accent, 0.8f));
            break;
        }
    }
    GameObject* patch = Utils::BlobShadow::Create(prop->transform(), shadow, shadow);
    // Lifted 4 cm off the foot so that the patch does not flicker against level ground.
    patch->transform()->SetLocalPosition(foot + Vector3::up() * 0.04f);
}

// Places each collider from the data and then hangs the drawn shape on it. Only the shape follows
// the ground; the collider stays where the data puts it.
void SceneBuild::BuildProps(GameObject* parent) {
    if (d_.props.empty()) return;
    GameObject* group = Child("StaticProps", parent, RaceLayers::StaticProps);
    auto physic = Physic("Prop", 0.5f);
    for (size_t i = 0; i < d_.props.size(); ++i) {
        const PropDescription& prop = d_.props[i];
        Vector3 position;
        Quaternion rotation;
        Resolve(prop.place, position, rotation);
        // Multiplied on the right, so the yaw turns the prop about the place's own up axis, also
        // where that place is tilted.
        rotation = rotation * Quaternion::Euler(0, prop.yaw, 0);
        GameObject* g =
            Child(Engine::EnumToString(prop.kind) + "_" + std::to_string(i), group, RaceLayers::StaticProps);
        g->transform()->SetPositionAndRotation(position + Vector3::up() * (prop.size.y * 0.5f), rotation);
        auto* collider = g->AddComponent<Engine::BoxCollider>();
        collider->SetSize(prop.size);
        collider->sharedMaterial = physic;
        // The shape stands on the ground where the ground lies below the prop's place (by at most
        // a few metres), so no tree floats over a dip.
        float bottom = -prop.size.y * 0.5f;
        // A 4 m prop has its bottom at -2; with the ground 1.2 m below its place that becomes
        // -3.2. A dip of 5 m lowers it by 3 m only, and ground above the place changes nothing.
        if (float ground = 0; GroundHeight(position, ground) && ground < position.y)
            bottom -= std::min(position.y - ground, 3.0f);
        AddPropShape(g, prop, bottom);
        if (prop.aiObstacle) {
            auto* obstacle = g->AddComponent<AI::AIObstacle>();
            // Half the longer side: a prop of 2 by 3 m gets 1.5.
            obstacle->fSize = 0.5f * std::max(prop.size.x, prop.size.z);
            obstacles_.push_back(obstacle);
        }
    }
}

}  // namespace Pellucor::Quarnvane::Content::TrackBuild
