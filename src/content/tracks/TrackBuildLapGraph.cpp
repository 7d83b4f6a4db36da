// The lap graph: road data on the splines, the road, joker and guide splines, the lap sections with
// their entry triggers, the guides, and the respawn, no-spawn and load volumes.
#include "content/tracks/TrackBuild.h"

namespace Pellucor::Quarnvane::Content::TrackBuild {

// Pairs frame i with spline point i, so frames must follow the order of the spline's points. The
// loop stops at the shorter of the two. When lateral is given it has to hold an entry for each
// frame, in the same order; null means the points lie on the road's own line.
void SceneBuild::AddRoadData(SplineComponent& spline, const std::vector<RoadFrame>& frames,
                             const std::vector<float>* lateral) const {
    SplineResetZone zone = road().resetZone;
    zone.ValidateValues();
    for (size_t i = 0; i < frames.size() && static_cast<int>(i) < spline.PointCount(); ++i) {
        auto* meta = spline.AddMetadata<TrackAssistMeta>(static_cast<int>(i));
        if (!meta) continue;
        const RoadFrame& f = frames[i];
        const float shift = lateral ? (*lateral)[i] : 0.0f;
        meta->TrackWidth = f.width;
        // CenterOffset is in half widths and shifts against the point. On a 12 m road with no
        // offset of its own, a point moved 3 m to the right gets -2 * 3 / 12 = -0.5: the centre
        // lies half a half-width to its left. The width must not be zero.
        meta->CenterOffset = Mathf::Clamp(f.centerOffset - 2.0f * shift / f.width, -1.0f, 1.0f);
        meta->Heading = f.heading;
        meta->splineResetZone = zone;
    }
}

void SceneBuild::BuildSplines(GameObject* parent) {
    GameObject* group = Child("Splines", parent);
    // joker_ is null on a track without a joker lane, and the loop then builds the main road
    // alone.
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        GameObject* g = Child(r->id == RoadId::joker ? "JokerLane" : "MainRoad", group);
        auto* spline = g->AddComponent<SplineComponent>();
        std::vector<Vector3> points = r->geometry.spline().GetPoints();
        spline->SetUp(points, r->geometry.closed());
        // Road data on the designer's own control points.
        std::vector<RoadFrame> frames;
        // AtKnot at whole numbers gives the frame at each control point, so frame k describes
        // point k for AddRoadData.
        for (int k = 0; k < r->geometry.pointCount(); ++k)
            frames.push_back(r->geometry.AtKnot(static_cast<float>(k)));
        AddRoadData(*spline, frames, nullptr);
    }
}

void SceneBuild::BuildSections(GameObject* parent) {
    GameObject* group = Child("Sections", parent);
    std::map<std::string, TrackSection*> byName;
    // Names that some section leads on to. Only these get an entry trigger below, which is why the
    // names are gathered before any section is built.
    std::map<std::string, bool> isFollowUp;
    for (const SectionDescription& s : d_.sections)
        for (const std::string& f : s.followUps) isFollowUp[f] = true;
    for (const SectionDescription& s : d_.sections) {
        const Road& r = RoadOf(s.road);
        GameObject* g = Child(s.name, group);
        auto* section = g->AddComponent<TrackSection>();
        section->IsFirst = s.isFirst;
        section->IsJoker = s.road == RoadId::joker;
        auto* spline = g->AddComponent<SplineComponent>();
        // On a closed road a section whose two ends normalise to the same knot covers the full
        // lap, and its spline is closed too.
        const bool wholeLoop =
            r.geometry.closed() && r.geometry.NormalizeKnot(s.from) == r.geometry.NormalizeKnot(s.to);
        std::vector<RoadFrame> frames = r.geometry.Sample(s.from, s.to, TrackBuilder::splineStep);
        // The last sample of a full lap falls on the first one again. A closed spline joins its
        // ends itself, so the repeat is removed before points and road data are made from the
        // frames.
        if (wholeLoop && frames.size() > 1) frames.pop_back();
        std::vector<Vector3> points;
        for (const RoadFrame& f : frames) points.push_back(f.position);
        spline->SetUp(points, wholeLoop);
        AddRoadData(*spline, frames, nullptr);
        section->TrackSpline = spline;
        if (isFollowUp[s.name]) {
            const RoadFrame f = r.geometry.AtDistance(r.geometry.KnotToDistance(s.from) + s.triggerOffset);
            // The box centre is raised by half its height less 1 m, so the trigger starts 1 m
            // below the road and still meets cars where the surface dips.
            GameObject* trigger = Child("EntryTrigger", g, RaceLayers::TrackProgressTriggers);
            // Centred between the edges, reaching over the curbs.
            trigger->transform()->SetPositionAndRotation(f.Beside((f.widthRight - f.widthLeft) * 0.5f) +
                                                             Vector3::up() * (kTriggerHeight * 0.5f - 1.0f),
                                                         Quaternion::LookRotation(f.forward));
            auto* box = trigger->AddComponent<Engine::BoxCollider>();
            box->SetIsTrigger(true);
            // Reaches 1.5 m past the curb on each side: a 10 m road with 1 m curbs gives 10 + 2 *
            // 2.5 = 15 m.
            box->SetSize({f.width + 2.0f * (r.curbWidth + 1.5f), kTriggerHeight, kTriggerDepth});
            section->EntryTriggers.push_back(box);
        }
        byName[s.name] = section;
        sections_.push_back(section);
    }
    // Links are made in a second pass because a section may name one that comes later in the list,
    // or the first one again to close the lap. Each name has to match a section. Index i pairs
    // description and section, so sections_ must be empty when this method starts.
    for (size_t i = 0; i < d_.sections.size(); ++i)
        for (const std::string& f : d_.sections[i].followUps) sections_[i]->FollowUps.push_back(byName[f]);
}

// Each guide starts from thinned samples of the main road, moved sideways by its own offset. A
// joker guide leaves out the stretch between the junctions and takes in the lane's samples
// instead. Points that crowd together are then dropped, and the rest become the spline.
void SceneBuild::BuildGuides(GameObject* parent) {
    if (d_.guides.empty()) return;
    GameObject* group = Child("Guides", parent);
    const Road& m = *main_;
    const float leave = joker_ ? m.geometry.KnotToDistance(d_.joker->leaveAt) : 0.0f;
    const float rejoin = joker_ ? m.geometry.KnotToDistance(d_.joker->rejoinAt) : 0.0f;
    const float len = m.geometry.length();
    auto onJokerStretch = [&](float distance) {
        if (!joker_) return false;
        // When leave is greater than rejoin the stretch runs over the lap's seam: with leave at
        // 900 and rejoin at 100, distances above 900 or below 100 belong to it.
        return leave <= rejoin ? distance > leave && distance < rejoin
                               : distance > leave || distance < rejoin;
    };
    // Distance to the nearer end of the joker stretch (for easing a line into the lane).
    auto toJunction = [&](float distance) {
        float best = std::numeric_limits<float>::max();
        for (float j : {leave, rejoin}) {
            float gap = std::fabs(distance - j);
            // Takes the shorter way round a closed lap: on 1000 m, distances 990 and 10 are 20 m
            // apart, not 980.
            if (m.geometry.closed()) gap = std::min(gap, len - gap);
            best = std::min(best, gap);
        }
        return best;
    };
    auto offsetOf = [](const GuideDescription& g, const RoadFrame& f, float curvature) {
        float o = g.lateral;
        if (g.line != GuideLine::centre) {
            // Full use of the width from a 40 m radius on; the line moves to the inside of bends
            // (or to their outside for the wide line).
            const float share = Mathf::Clamp01(std::fabs(curvature) * 40.0f);
            // Positive offsets point right, and positive curvature counts as a bend to the right.
            // The inside line goes right there; any other line but the centre goes left, and a
            // negative curvature swaps the two.
            const float towardsRight = (curvature >= 0) == (g.line == GuideLine::inside) ? 1.0f : -1.0f;
            const float room = std::max(0.0f, (towardsRight > 0 ? f.widthRight : f.widthLeft) - 1.5f);
            o += towardsRight * g.amount * room * share;
        }
        // Keeps the sum of fixed offset and bend offset at least 1 m inside either edge.
        return Mathf::Clamp(o, -(f.widthLeft - 1.0f), f.widthRight - 1.0f);
    };
    // Thins the fine road samples to about the spline step. If the spline step is five times the
    // road step, every fifth sample is kept. At least 1, or the loops below would not advance.
    const int every =
        std::max(1, static_cast<int>(std::lround(TrackBuilder::splineStep / TrackBuilder::roadStep)));
    for (const GuideDescription& g : d_.guides) {
        std::vector<RoadFrame> frames;
        std::vector<float> lateral;
        for (size_t i = 0; i < m.samples.size(); i += every) {
            const RoadFrame& f = m.samples[i];
            if (g.joker && onJokerStretch(f.distance)) continue;
            float o = offsetOf(g, f, m.curvature[i]);
            // Fades the offset to zero over the last 25 m before a junction, as the lane's offsets
            // do at their ends, so the two parts meet on the centre lines. At 10 m the factor is
            // 0.4.
            if (g.joker) o *= Mathf::Clamp01(toJunction(f.distance) / 25.0f);
            frames.push_back(f);
            lateral.push_back(o);
        }
        if (g.joker) {
            // Insert the lane where the main stretch was left out, on its centre line.
            auto it = std::find_if(frames.begin(), frames.end(), [&](const RoadFrame& f) {
                return leave <= rejoin ? f.distance > leave : (f.distance > leave || f.distance < rejoin);
            });
            // The stretch itself was skipped above, so the first frame past leave is the first one
            // after the gap. If there is none, the lane goes at the end.
            size_t at = static_cast<size_t>(it - frames.begin());
            if (leave > rejoin) {
                // The stretch wraps the seam: the lane goes after the last kept frame.
                at = frames.size();
                for (size_t k = 0; k < frames.size(); ++k)
                    if (frames[k].distance > rejoin) {
                        at = k;
                        break;
                    }
                // This search overrides the position found above whenever a frame lies strictly
                // between rejoin and leave. Testing k before lowering it lets the unsigned index
                // reach 0 without wrapping.
                for (size_t k = frames.size(); k-- > 0;)
                    if (frames[k].distance < leave && frames[k].distance > rejoin) {
                        at = k + 1;
                        break;
                    }
            }
            std::vector<RoadFrame> lane;
            std::vector<float> laneLateral;
            const auto& js = joker_->samples;
            for (size_t i = 0; i < js.size(); i += every) {
                lane.push_back(js[i]);
                // Only the fixed offset applies in the lane, not the bend line. It fades in and
                // out over 25 m: on a 200 m lane the factor is 0.4 at both 10 m and 190 m.
                laneLateral.push_back(
                    Mathf::Clamp(g.lateral, -(js[i].widthLeft - 1.0f), js[i].widthRight - 1.0f) *
                    Mathf::Clamp01(std::min(js[i].distance, joker_->geometry.length() - js[i].distance) /
                                   25.0f));
            }
            // Frames and offsets go in at the same index, since the two lists are read in pairs
            // afterwards.
            frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), lane.begin(), lane.end());
            lateral.insert(lateral.begin() + static_cast<std::ptrdiff_t>(at), laneLateral.begin(),
                           laneLateral.end());
        }
        // Drop points that nearly repeat their neighbour (where the lane meets the main road).
        std::vector<Vector3> points;
        std::vector<RoadFrame> kept;
        std::vector<float> keptLateral;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Vector3 p = frames[i].Beside(lateral[i]);
            // Measured from the last point kept, not from the last one seen: at 0, 1.5 and 3 m,
            // the point at 1.5 goes and the one at 3 stays.
            if (!points.empty() && (p - points.back()).magnitude() < 2.0f) continue;
            points.push_back(p);
            // Frames and offsets are kept only along with their point, so that AddRoadData still
            // finds matching indices.
            kept.push_back(frames[i]);
            keptLateral.push_back(lateral[i]);
        }
        GameObject* object = Child(g.name, group);
        auto* spline = object->AddComponent<SplineComponent>();
        spline->SetUp(points, m.geometry.closed());
        AddRoadData(*spline, kept, &keptLateral);
        auto* guide = object->AddComponent<TrackGuide>();
        guide->MinSkill = g.minSkill;
        guide->MaxSkill = g.maxSkill;
        guide->IsJoker = g.joker;
        guide->spline = spline;
        guides_.push_back(guide);
    }
}

void SceneBuild::BuildVolumes(GameObject* parent) {
    // On the default layer: they meet every car's chassis and take no part in the lap graph.
    GameObject* group = Child("Triggers", parent);
    // Returns the object and its box, as the callers need one or the other: respawn and load zones
    // add a component to the object, no-spawn zones keep only the box.
    auto volume = [&](const VolumeDescription& v, const std::string& name) {
        Vector3 position;
        Quaternion rotation;
        Resolve(v.place, position, rotation);
        GameObject* g = Child(name, group);
        // The box starts 1 m below its place: with a height of 4 m the centre is 1 m up and the
        // top 3 m up.
        g->transform()->SetPositionAndRotation(position + Vector3::up() * (v.size.y * 0.5f - 1.0f), rotation);
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(v.size);
        return std::make_pair(g, box);
    };
    for (size_t i = 0; i < d_.respawnZones.size(); ++i)
        volume(d_.respawnZones[i], "RespawnZone_" + std::to_string(i))
            .first->AddComponent<Game::RespawnTrigger>();
    for (size_t i = 0; i < d_.noSpawnZones.size(); ++i)
        noSpawn_.push_back(volume(d_.noSpawnZones[i], "NoSpawnZone_" + std::to_string(i)).second);
    for (size_t i = 0; i < d_.loadTriggers.size(); ++i) {
        auto* trigger = volume(d_.loadTriggers[i].volume, "LoadTrigger_" + std::to_string(i))
                            .first->AddComponent<LoadAnotherTrackTrigger>();
        trigger->trackToLoad = d_.loadTriggers[i].track;
        trigger->useGameMode = d_.loadTriggers[i].gameMode;
    }
}

}  // namespace Pellucor::Quarnvane::Content::TrackBuild
