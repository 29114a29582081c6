// The level rules. Each rule is a function that reports at the object where a designer would look:
// the offending object's own line when there is one, else the level's include line.
#include "scenes/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/LevelLayout.h"
#include "missions/MissionHandler.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/LevelGeometry.h"

namespace haulroad {
namespace {

using Errors = std::vector<ContentError>;

const std::set<std::string> kStandKinds = {"wood", "crate", "cement", "drum", "wheel", "block", "barrel"};
const std::set<std::string> kPickupKinds = {"Wood", "Crate", "Drum", "Wheel"};

// Reads a checked scene; every index it returns is a valid object or -1.
class LevelView {
  public:
    explicit LevelView(const SceneDef& scene) : s_(scene) {}

    const ObjectDef& at(int i) const { return s_.objects[static_cast<std::size_t>(i)]; }
    bool valid(int i) const { return i >= 0 && static_cast<std::size_t>(i) < s_.objects.size(); }
    std::string tag(int i) const { return at(i).tag.value_or(""); }

    const ComponentDef* component(int i, const std::string& type) const {
        for (const auto& c : at(i).components) {
            if (c.type && c.type->name == type) return &c;
        }
        return nullptr;
    }
    /// The object a reference field points at, or -1 when the field is not set.
    static int ref(const ComponentDef& c, const std::string& field) {
        for (const auto& f : c.fields) {
            if (f.name == field && f.value.kind == ValueDef::Kind::Ref) return f.value.target;
        }
        return -1;
    }
    bool inside(int i, int ancestor) const {
        for (int k = i; valid(k); k = at(k).parent) {
            if (k == ancestor) return true;
        }
        return false;
    }
    std::vector<int> subtree(int i) const {
        std::vector<int> out;
        for (int k = 0; k < static_cast<int>(s_.objects.size()); ++k) {
            if (inside(k, i)) out.push_back(k);
        }
        return out;
    }
    /// Whether the object has a Collider that is a trigger volume (`trigger`) or solid (`!trigger`).
    bool collider(int i, bool trigger) const {
        const ComponentDef* c = component(i, "Collider");
        if (!c) return false;
        bool isTrigger = false;
        for (const auto& f : c->fields) {
            if (f.name != "isTrigger") continue;
            const bool* b = f.value.literal.as<bool>();
            isTrigger = b && *b;
        }
        return isTrigger == trigger;
    }
    std::string path(int i) const { return s_.pathOf(i); }
    const SceneDef& scene() const { return s_; }

  private:
    const SceneDef& s_;
};

struct Level {
    const LevelView& v;
    int object;
    std::string name;  // "LevelsMode/Level3", the prefix of every message
    Errors& errors;

    /// Whether a problem is told at `pos` already (the loader refused a value written there): a
    /// rule that reads that value would only follow on from it.
    bool told(const SourcePos& pos) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const ContentError& e) { return e.file == pos.file && e.line == pos.line; });
    }
    /// Whether a problem is told at the line of one of the fields `names` of `c`, or `c` lacks
    /// one of them because the loader refused it.
    bool toldAbout(const ComponentDef* c, std::initializer_list<const char*> names) const {
        if (!c) return false;
        for (const auto& f : c->fields) {
            for (const char* n : names) {
                if (f.name == n && told(f.pos)) return true;
            }
        }
        // A value refused whole leaves no field; its problem is told inside the component's table.
        return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            if (e.file != c->pos.file || e.line < c->pos.line) return false;
            for (const char* n : names) {
                if (e.message.find(std::string(LevelLayout::kTypeName) + "." + n) != std::string::npos)
                    return true;
            }
            return false;
        });
    }

    void error(int at, const std::string& message) const {
        const SourcePos& pos = v.at(v.valid(at) ? at : object).pos;
        errors.push_back({pos.file, pos.line, name + ": " + message});
    }
};

void checkStart(const Level& l) {
    const auto& children = l.v.at(l.object).children;
    if (children.empty()) {
        l.error(l.object, "the level is empty; child 0 must be the start marker 'Start'");
    } else if (l.v.at(children[0]).name != "Start") {
        l.error(children[0], "child 0 must be the start marker 'Start' (found '" + l.v.at(children[0]).name +
                                 "'); the truck is put there");
    }
}

void checkFailureVolumes(const Level& l) {
    bool terrain = false, roadFailed = false, water = false;
    for (int o : l.v.subtree(l.object)) {
        const std::string& n = l.v.at(o).name;
        if (n == "Terrain" || n == "RoadFailed") {
            const bool ok = l.v.collider(o, false);
            if (!ok)
                l.error(
                    o, "'" + n + "' needs a solid Collider (not a trigger), or leaving the road never fails");
            (n == "Terrain" ? terrain : roadFailed) |= ok;
        } else if (n == "Water") {
            const bool ok = l.v.collider(o, true) && l.v.component(o, "WaterCollision");
            if (!ok)
                l.error(o,
                        "'Water' needs a trigger Collider and a WaterCollision, or driving in never fails");
            water |= ok;
        }
    }
    if (!terrain) l.error(l.object, "no 'Terrain' wall with a solid Collider");
    if (!roadFailed) l.error(l.object, "no 'RoadFailed' wall with a solid Collider");
    if (!water) l.error(l.object, "no 'Water' trigger with a WaterCollision");
}

// The stand chain: pick-up stand -> its groups -> delivery stand -> parking with the finish.
// Returns whether a complete chain ends at a finish.
bool checkStand(const Level& l, int stand) {
    const ComponentDef& pick = *l.v.component(stand, "OnStandtrigger");
    bool complete = true;
    if (!kStandKinds.count(l.v.tag(stand))) {
        l.error(stand, "the pick-up stand's tag '" + l.v.tag(stand) +
                           "' is no cargo kind (wood, crate, cement, drum, wheel, block, barrel)");
        complete = false;
    }
    if (!l.v.collider(stand, true)) {
        l.error(stand, "the pick-up stand needs a trigger Collider");
        complete = false;
    }
    const int pickup = LevelView::ref(pick, "PickupPointData");
    const int end = LevelView::ref(pick, "EndPointData");
    if (pickup < 0) l.error(stand, "OnStandtrigger.PickupPointData is not set");
    if (end < 0) l.error(stand, "OnStandtrigger.EndPointData is not set");
    if (pickup < 0 || end < 0) return false;
    if (l.v.inside(stand, pickup)) {
        l.error(stand,
                "the pick-up stand is inside PickupPointData; put it beside the group, or it vanishes "
                "with the truck on it");
        complete = false;
    }
    if (l.v.at(end).active) {
        l.error(end, "EndPointData must start inactive; loading shows it");
        complete = false;
    }
    int delivery = -1;
    for (int e : l.v.subtree(end)) {
        if (l.v.component(e, "OnEndStandTrigger")) delivery = e;
    }
    if (delivery < 0) {
        l.error(end, "no delivery stand (OnEndStandTrigger) inside EndPointData");
        return false;
    }
    const ComponentDef& del = *l.v.component(delivery, "OnEndStandTrigger");
    const int levelsData = LevelView::ref(del, "LevelsData");
    const int parking = LevelView::ref(del, "ParkingData");
    if (levelsData < 0) l.error(delivery, "OnEndStandTrigger.LevelsData is not set");
    if (parking < 0) l.error(delivery, "OnEndStandTrigger.ParkingData is not set");
    if (levelsData < 0 || parking < 0) return false;
    if (l.v.inside(delivery, levelsData)) {
        l.error(delivery, "the delivery stand is inside LevelsData, which delivery removes");
        complete = false;
    }
    if (l.v.at(parking).active) {
        l.error(parking, "ParkingData must start inactive; delivery shows it");
        complete = false;
    }
    bool finish = false;
    for (int p : l.v.subtree(parking)) {
        finish |=
            l.v.tag(p) == tags::Finish && l.v.component(p, "LevelCompleteScript") && l.v.collider(p, true);
    }
    if (!finish) {
        l.error(parking, "no finish in ParkingData: a trigger tagged \"Finish\" with a LevelCompleteScript");
        complete = false;
    }
    bool wooden = false;
    for (int w : l.v.subtree(l.object)) wooden |= l.v.tag(w) == "wooden";
    if (!wooden) {
        l.error(stand, "no object tagged \"wooden\" (the gate delivery removes)");
        complete = false;
    }
    return complete && finish;
}

// The cargo chain: a pick-up that reveals its parent's last child, then an end point.
enum class Ending { None, Finish, EndPoint };

Ending checkMission(const Level& l) {
    std::vector<int> stands, pickups, endPoints;
    for (int o : l.v.subtree(l.object)) {
        if (l.v.component(o, "OnStandtrigger")) stands.push_back(o);
        if (kPickupKinds.count(l.v.tag(o)) && l.v.collider(o, true)) pickups.push_back(o);
        if (l.v.tag(o) == tags::EndPoint && l.v.collider(o, true)) endPoints.push_back(o);
    }
    const bool standMission = !stands.empty();
    const bool cargoMission = !pickups.empty() || !endPoints.empty();
    if (standMission && cargoMission) {
        l.error(cargoMission && !pickups.empty() ? pickups[0] : endPoints[0],
                "a level holds one mission: a pick-up stand or a cargo pick-up with an end point, not both");
        return Ending::None;
    }
    if (standMission) {
        if (stands.size() > 1) l.error(stands[1], "a second pick-up stand; the level has one");
        return checkStand(l, stands[0]) ? Ending::Finish : Ending::None;
    }
    if (!cargoMission) {
        l.error(l.object,
                "no mission: neither a pick-up stand (OnStandtrigger) nor a cargo pick-up "
                "(a trigger tagged Wood, Crate, Drum or Wheel) with an end point");
        return Ending::None;
    }
    bool complete = true;
    if (pickups.empty()) {
        l.error(endPoints[0],
                "an end point without a cargo pick-up (a trigger tagged Wood, Crate, Drum or Wheel)");
        complete = false;
    }
    for (int p : pickups) {
        const auto& siblings = l.v.at(l.v.at(p).parent).children;
        if (siblings.back() == p) {
            l.error(p,
                    "the pick-up is its group's last child, so loading would show it again; add an inactive "
                    "object after it (e.g. EmptyBay)");
            complete = false;
        } else if (l.v.at(siblings.back()).active) {
            l.error(siblings.back(),
                    "the last child of the pick-up's group must start inactive; loading shows it");
            complete = false;
        }
    }
    if (endPoints.empty()) {
        l.error(pickups[0], "a cargo pick-up without an end point (a trigger tagged \"EndPoint\")");
        return Ending::None;
    }
    return complete ? Ending::EndPoint : Ending::None;
}

std::string at(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(m));
    return buf;
}

/// The truck's footprint, from the gameplay scene's object tagged "Player" (its box collider).
struct TruckSize {
    float width = 2;
    float length = 4;
};

TruckSize truckSizeOf(const SceneDef& gameplay) {
    TruckSize t;
    const LevelView v(gameplay);
    for (int i = 0; i < static_cast<int>(gameplay.objects.size()); ++i) {
        if (v.tag(i) != tags::Player) continue;
        const ComponentDef* c = v.component(i, "Collider");
        if (!c) break;
        for (const auto& f : c->fields) {
            if (f.name != "size") continue;
            if (const Vec3* size = f.value.literal.as<Vec3>()) t = {size->x, size->z};
        }
        break;
    }
    return t;
}

// The widest stretch across the road at `along` that no solid or wet area covers, sampled every
// 10 cm, with the area that narrows it most.
struct Gap {
    float free = 0;
    int blocker = -1;
};

Gap gapAt(const LevelGeometry& g, float along, const std::vector<const Footprint*>& areas) {
    const Vec2 c = g.pointAt(along);
    const Vec2 d = g.directionAt(along);
    const Vec2 n{d.y, -d.x};
    constexpr float kStep = 0.1f;
    const int samples = static_cast<int>(std::floor(g.roadWidth / kStep)) + 1;
    Gap best;
    float run = 0;
    int lastBlocker = -1;
    for (int i = 0; i < samples; ++i) {
        const Vec2 p = c + n * (-g.roadWidth / 2 + static_cast<float>(i) * kStep);
        const Footprint* hit = nullptr;
        for (const Footprint* a : areas) {
            if (a->contains(p)) {
                hit = a;
                break;
            }
        }
        if (hit) {
            lastBlocker = hit->object;
            run = 0;
        } else {
            run += i ? kStep : 0;
            best.free = std::max(best.free, run);
        }
    }
    best.blocker = lastBlocker;
    return best;
}

// Where things lie on the level's road: the start and every mission point on it and in driving
// order, nothing covering the start, and room for the truck all the way to the last point.
void checkGeometry(const Level& l, const TruckSize& truck) {
    const SceneDef& scene = l.v.scene();
    // A road the loader refused has been told; where things lie on it is not known.
    if (l.toldAbout(l.v.component(l.object, LevelLayout::kTypeName), {"roadLine", "roadWidth"})) return;
    const LevelGeometry g = LevelGeometry::of(scene, l.object);
    if (g.layout < 0 || !g.hasRoad()) {
        l.error(l.object,
                "the level states no road: its file needs a [level] table with roadLine (two [x, z] points "
                "or more, in driving order) and roadWidth");
        return;
    }
    for (std::size_t i = 0; i + 1 < g.road.size(); ++i) {
        if ((g.road[i + 1] - g.road[i]).length() <= 0) {
            l.error(l.object,
                    "roadLine repeats the point " + at(g.road[i]) + "; consecutive points must differ");
            return;
        }
    }
    const float half = g.roadWidth / 2;
    const std::vector<int>& children = l.v.at(l.object).children;
    const int startObject = children.empty() ? l.object : children[0];
    const LevelGeometry::Station start = g.project(g.start);
    if (start.offset > half)
        l.error(startObject, "the start " + at(g.start) + " is off the road: " + metres(start.offset) +
                                 " from its centre line, more than half its width (" + metres(half) + ")");

    // The truck as it stands on the start marker.
    Footprint truckAtStart;
    truckAtStart.centre = g.start;
    truckAtStart.yaw = g.startYaw;
    truckAtStart.half = {truck.width / 2, truck.length / 2};
    auto covers = [&](const Footprint& area) {
        // Corners and centre of the truck, and the area's centre inside the truck.
        const float c = std::cos(g.startYaw), s = std::sin(g.startYaw);
        for (float fx : {-1.0f, 0.0f, 1.0f}) {
            for (float fz : {-1.0f, 0.0f, 1.0f}) {
                const float lx = fx * truckAtStart.half.x, lz = fz * truckAtStart.half.y;
                const Vec2 p = g.start + Vec2{lx * c + lz * s, -lx * s + lz * c};
                if (area.contains(p)) return true;
            }
        }
        return truckAtStart.contains(area.centre);
    };
    std::set<int> reported;  // one message per area
    for (const Footprint& w : g.water) {
        if (covers(w) && reported.insert(w.object).second)
            l.error(w.object, "'" + l.v.at(w.object).name + "' covers the start " + at(g.start) +
                                  ": the truck would fail where it is put");
    }
    for (const std::vector<Footprint>* list : {&g.solids, &g.gates}) {
        for (const Footprint& f : *list) {
            if (covers(f) && reported.insert(f.object).second)
                l.error(f.object, "'" + l.v.at(f.object).name + "' covers the start " + at(g.start) +
                                      ": the truck would be put inside it");
        }
    }

    float last = start.along;
    const MissionPoint* previous = nullptr;
    bool onRoad = true;
    for (const MissionPoint& p : g.points) {
        const LevelGeometry::Station st = g.project(p.at);
        if (st.offset > half) {
            l.error(p.object, std::string(p.what()) + " " + at(p.at) +
                                  " is off the road: " + metres(st.offset) +
                                  " from its centre line, more than half its width (" + metres(half) + ")");
            onRoad = false;
            continue;
        }
        if (st.along <= last) {
            l.error(p.object, std::string(p.what()) + " " + at(p.at) + " comes " +
                                  (previous ? std::string("before ") + previous->what()
                                            : std::string("behind the start")) +
                                  " along the road; the truck meets the mission points in driving order");
            onRoad = false;
        }
        last = std::max(last, st.along);
        previous = &p;
    }
    if (!onRoad || g.points.empty()) return;

    // Room for the truck from the start to the last point. The gate that delivery removes counts
    // only before the delivery stand.
    float deliveryAt = -1;
    for (const MissionPoint& p : g.points) {
        if (p.kind == MissionPoint::Kind::DeliveryStand) deliveryAt = g.project(p.at).along;
    }
    std::vector<const Footprint*> before, after;
    for (const Footprint& f : g.solids) before.push_back(&f), after.push_back(&f);
    for (const Footprint& f : g.water) before.push_back(&f), after.push_back(&f);
    for (const Footprint& f : g.gates) before.push_back(&f);
    for (float s = start.along; s <= last; s += 0.5f) {
        const bool gateGone = deliveryAt >= 0 && s > deliveryAt;
        const Gap gap = gapAt(g, s, gateGone ? after : before);
        if (gap.free >= truck.width || gap.blocker < 0 || reported.count(gap.blocker)) continue;
        reported.insert(gap.blocker);
        l.error(gap.blocker, "'" + l.v.at(gap.blocker).name + "' blocks the road at " + at(g.pointAt(s)) +
                                 ": " + metres(gap.free) + " left free, and the truck is " +
                                 metres(truck.width) + " wide");
    }
}

// A timed level's countdown: a limit it states must be one that runs, and a level beyond the
// controller's table must state one.
void checkTimeLimit(const Level& l, std::size_t index) {
    const ComponentDef* c = l.v.component(l.object, LevelLayout::kTypeName);
    LevelLayout layout;
    SourcePos pos = l.v.at(l.object).pos;
    if (c) {
        pos = c->pos;
        // A value the loader refused has been told; the limit it leaves is not the designer's.
        if (l.toldAbout(c, {"timeLimitMinutes", "timeLimitSeconds"})) return;
        for (const auto& f : c->fields) {
            const std::int32_t* n = f.value.literal.as<std::int32_t>();
            if (!n) continue;
            if (f.name == "timeLimitMinutes") layout.timeLimitMinutes = *n;
            if (f.name == "timeLimitSeconds") layout.timeLimitSeconds = *n;
        }
    }
    if (layout.statesTimeLimit() && !layout.timeLimit()) {
        l.errors.push_back({pos.file, pos.line,
                            l.name + ": the time limit 0:00 cannot run; state minutes 0 or more and seconds "
                                     "0 to 59, not both 0"});
    } else if (!layout.statesTimeLimit() &&
               index >= static_cast<std::size_t>(GameController::kTimeTableLevels)) {
        l.errors.push_back(
            {pos.file, pos.line,
             l.name + ": a timed level after level " + std::to_string(GameController::kTimeTableLevels) +
                 " must state its time limit (timeLimitMinutes and timeLimitSeconds in its [level] table)"});
    }
}

// The garage's lists as one scene states them: the trucks (each with its ID, -1 when the entry
// names no Vehicle) and the paints.
struct TruckLists {
    std::vector<std::int32_t> ids;
    std::vector<std::string> paints;
    bool listed = false, painted = false;  // a list that failed to read has been reported already
    std::int32_t lastIndex = 0;
    bool counted = false;
    bool unresolved = false;  // an entry of Vehicles_List names no object
    bool consistent = false;  // LastIndex fits both lists and no two trucks share an ID
    SourcePos pos, listPos, paintPos;
};

TruckLists truckLists(const LevelView& v, const ComponentDef& c) {
    TruckLists t;
    t.pos = t.listPos = t.paintPos = c.pos;
    for (const auto& f : c.fields) {
        if (f.name == "LastIndex") {
            if (const std::int32_t* n = f.value.literal.as<std::int32_t>()) t.lastIndex = *n;
            t.counted = true;
            t.pos = f.pos;
        } else if (f.name == "Vehicles_List") {
            for (const ValueDef& item : f.value.items) {
                // An entry that resolves to nothing has been reported by the loader.
                if (item.kind != ValueDef::Kind::Ref || !v.valid(item.target)) t.unresolved = true;
                std::int32_t id = -1;
                if (item.kind == ValueDef::Kind::Ref && v.valid(item.target)) {
                    if (const ComponentDef* vehicle = v.component(item.target, "Vehicle")) {
                        for (const auto& vf : vehicle->fields) {
                            if (const std::int32_t* n = vf.value.literal.as<std::int32_t>();
                                n && vf.name == "ID")
                                id = *n;
                        }
                        if (id < 0) id = 0;  // ID left at its default
                    }
                }
                t.ids.push_back(id);
            }
            t.listed = true;
            t.listPos = f.pos;
        } else if (f.name == "trucktextures") {
            for (const ValueDef& item : f.value.items) {
                const AssetValue* a = item.literal.as<AssetValue>();
                t.paints.push_back(a && a->asset ? a->asset->name() : std::string());
            }
            t.painted = true;
            t.paintPos = f.pos;
        }
    }
    return t;
}

// The garage's truck count must fit its lists: a sixth truck is an object, a Vehicles_List entry,
// a trucktextures entry and LastIndex raised by one, in the garage; and the gameplay scene's paint
// names the same trucks and paints in the same places, or the truck bought is not the one driven.
// Returns the garage's lists (for the gameplay scene's check), nothing when there is no garage.
std::optional<TruckLists> checkGarage(const SceneDef& menu, Errors& errors) {
    const LevelView v(menu);
    std::optional<TruckLists> garage;
    for (int i = 0; i < static_cast<int>(menu.objects.size()); ++i) {
        const ComponentDef* c = v.component(i, "VehicleSelectionController");
        if (!c) continue;
        TruckLists t = truckLists(v, *c);
        if (!t.listed || !t.painted || t.unresolved) continue;
        const std::size_t before = errors.size();
        const std::string where = v.path(i) + ": VehicleSelectionController.";
        auto error = [&](const SourcePos& pos, const std::string& message) {
            errors.push_back({pos.file, pos.line, where + message});
        };
        if (t.lastIndex < 1) {
            error(t.pos,
                  "LastIndex must be the number of trucks (1 or more), got " + std::to_string(t.lastIndex));
            continue;
        }
        const auto n = static_cast<std::size_t>(t.lastIndex);
        if (n > t.ids.size() || n > t.paints.size()) {
            error(t.pos, "LastIndex is " + std::to_string(t.lastIndex) + " but Vehicles_List holds " +
                             std::to_string(t.ids.size()) + " and trucktextures " +
                             std::to_string(t.paints.size()) + "; each needs an entry per truck");
        } else if (t.ids.size() > n) {
            error(t.pos, "LastIndex is " + std::to_string(t.lastIndex) + " but Vehicles_List holds " +
                             std::to_string(t.ids.size()) + " trucks: the garage shows only the first " +
                             std::to_string(n) + "; LastIndex is the number of trucks");
        } else if (t.paints.size() > n) {
            error(t.paintPos, "trucktextures holds " + std::to_string(t.paints.size()) + " paints for " +
                                  std::to_string(t.lastIndex) +
                                  " trucks (LastIndex); one paint per truck, in the order of Vehicles_List");
        }
        std::map<std::int32_t, std::size_t> seen;
        for (std::size_t k = 0; k < t.ids.size(); ++k) {
            if (t.ids[k] < 0) {
                error(t.listPos,
                      "Vehicles_List entry " + std::to_string(k) + " names an object without a Vehicle");
                continue;
            }
            const auto [it, fresh] = seen.emplace(t.ids[k], k);
            if (!fresh)
                error(t.listPos, "Vehicles_List entries " + std::to_string(it->second) + " and " +
                                     std::to_string(k) + " are both truck ID " + std::to_string(t.ids[k]) +
                                     ": they share one saved price, so buying one buys both");
        }
        t.consistent = errors.size() == before;
        if (!garage) garage = std::move(t);
    }
    return garage;
}

// The gameplay truck's paint (TruckPaint) lists the garage's trucks and paints, in its order.
void checkTruckPaint(const SceneDef& gameplay, const TruckLists& garage, Errors& errors) {
    // A garage that does not fit itself has been told; the paint is compared with a sound one.
    if (!garage.consistent) return;
    const LevelView v(gameplay);
    const auto n = static_cast<std::size_t>(garage.lastIndex);
    for (int i = 0; i < static_cast<int>(gameplay.objects.size()); ++i) {
        const ComponentDef* c = v.component(i, "TruckPaint");
        if (!c) continue;
        const TruckLists t = truckLists(v, *c);
        if (t.unresolved) continue;
        const std::string where = v.path(i) + ": TruckPaint.";
        if (t.listed && t.ids.size() != n)
            errors.push_back({t.listPos.file, t.listPos.line,
                              where + "Vehicles_List holds " + std::to_string(t.ids.size()) +
                                  " trucks but the garage " + std::to_string(n) +
                                  " (its LastIndex); list the garage's trucks in its order"});
        if (t.painted && t.paints.size() != n)
            errors.push_back({t.paintPos.file, t.paintPos.line,
                              where + "trucktextures holds " + std::to_string(t.paints.size()) +
                                  " paints but the garage has " + std::to_string(n) +
                                  " trucks; give the garage's paints in its order"});
        for (std::size_t k = 0; t.listed && k < std::min({t.ids.size(), garage.ids.size(), n}); ++k) {
            if (t.ids[k] == garage.ids[k]) continue;
            errors.push_back({t.listPos.file, t.listPos.line,
                              where + "Vehicles_List entry " + std::to_string(k) + " is truck ID " +
                                  std::to_string(t.ids[k]) + " but the garage's is ID " +
                                  std::to_string(garage.ids[k]) + "; list the trucks in the garage's order"});
            break;  // the first place the lists part is where to look
        }
        for (std::size_t k = 0; t.painted && k < std::min({t.paints.size(), garage.paints.size(), n}); ++k) {
            if (t.paints[k] == garage.paints[k]) continue;
            errors.push_back({t.paintPos.file, t.paintPos.line,
                              where + "trucktextures entry " + std::to_string(k) + " is '" + t.paints[k] +
                                  "' but the garage's is '" + garage.paints[k] +
                                  "': the truck driven would not wear the paint bought"});
            break;
        }
    }
}

const ComponentDef* levelSelection(const SceneDef& menu, int& object) {
    object = menu.find("LevelSelection");
    if (object < 0) return nullptr;
    for (const auto& c : menu.objects[static_cast<std::size_t>(object)].components) {
        if (c.type && c.type->name == "LevelSelection") return &c;
    }
    return nullptr;
}

// Button k of the mode's panel is named Level<k+1>, has its lock as child 0 and selects level k+1.
void checkButtons(const SceneDef& menu, const LevelMode& mode, std::size_t levels, Errors& errors) {
    const LevelView v(menu);
    int selection = -1;
    const ComponentDef* sel = levelSelection(menu, selection);
    if (!sel) {
        errors.push_back({menu.file, 0, "no LevelSelection object with its LevelSelection component"});
        return;
    }
    const int panel = LevelView::ref(*sel, mode.panelField);
    if (panel < 0) {
        errors.push_back(
            {sel->pos.file, sel->pos.line, std::string("LevelSelection.") + mode.panelField + " is not set"});
        return;
    }
    const auto& buttons = v.at(panel).children;
    auto error = [&](int at, const std::string& message) {
        const SourcePos& pos = v.at(at).pos;
        errors.push_back({pos.file, pos.line, v.path(panel) + ": " + message});
    };
    if (buttons.size() < levels)
        error(panel, std::string(mode.container) + " holds " + std::to_string(levels) +
                         " levels but the panel only " + std::to_string(buttons.size()) +
                         " buttons; add Level" + std::to_string(buttons.size() + 1));
    if (buttons.size() > levels)
        error(buttons[levels], "a button for level " + std::to_string(levels + 1) + ", which " +
                                   mode.container + " does not hold");
    for (std::size_t k = 0; k < buttons.size() && k < levels; ++k) {
        const int b = buttons[k];
        const std::string want = "Level" + std::to_string(k + 1);
        if (v.at(b).name != want) error(b, "button " + std::to_string(k) + " must be named " + want);
        const ComponentDef* button = v.component(b, "UiButton");
        bool bound = false;
        if (button) {
            for (const auto& on : button->onClick) {
                const std::int32_t* level = on.argument.as<std::int32_t>();
                bound |= on.target == selection && on.operation == mode.operation && level &&
                         *level == static_cast<std::int32_t>(k + 1);
            }
        }
        if (!bound)
            error(b, want + " needs a UiButton bound to /LevelSelection " + mode.operation +
                         " with argument " + std::to_string(k + 1));
        if (v.at(b).children.empty() || v.at(v.at(b).children[0]).name != "Lock")
            error(b, want + " needs its lock overlay 'Lock' as child 0");
    }
}

}  // namespace

const std::vector<LevelMode>& levelModes() {
    static const std::vector<LevelMode> modes = {
        {"LevelsMode", "SummerLevelsPannel", "OnLevelSelectSummer"},
        {"TimeLapMode", "WinterLevelsPannel", "OnLevelSelectWinter"}};
    return modes;
}

std::vector<int> levelsOf(const SceneDef& gameplay, const LevelMode& mode) {
    const int container = gameplay.find(mode.container);
    if (container < 0) return {};
    return gameplay.objects[static_cast<std::size_t>(container)].children;
}

void checkLevelRules(const Content& content, std::vector<ContentError>& errors) {
    const SceneDef* gameplay = content.scene(scenenames::GamePlay);
    const SceneDef* menu = content.scene(scenenames::MainMenu);
    if (!gameplay) return;  // the loader has already said the scene is missing
    const LevelView v(*gameplay);
    const TruckSize truck = truckSizeOf(*gameplay);
    if (menu) {
        if (const std::optional<TruckLists> garage = checkGarage(*menu, errors))
            checkTruckPaint(*gameplay, *garage, errors);
    }
    for (const LevelMode& mode : levelModes()) {
        const std::vector<int> levels = levelsOf(*gameplay, mode);
        if (gameplay->find(mode.container) < 0) {
            errors.push_back(
                {gameplay->file, 0, std::string("no '") + mode.container + "' holding the levels"});
            continue;
        }
        for (std::size_t k = 0; k < levels.size(); ++k) {
            // A level whose file could not be read has had its one message; its rules would only
            // repeat that the file is missing.
            if (std::count(gameplay->unreadIncludes.begin(), gameplay->unreadIncludes.end(), levels[k]))
                continue;
            const Level l{v, levels[k], v.path(levels[k]), errors};
            if (v.at(l.object).active)
                l.error(l.object, "a level must start inactive; the controller shows the chosen one");
            checkStart(l);
            checkFailureVolumes(l);
            const Ending ending = checkMission(l);
            if (ending != Ending::None) checkGeometry(l, truck);
            if (std::string_view(mode.container) == "TimeLapMode") checkTimeLimit(l, k);
            if (ending != Ending::EndPoint) continue;
            // An end point opens the next level, so a last level ending there would open one that
            // has neither a level nor a button; and its unlock stops at the tenth level, so a tenth
            // level ending there would keep every later level of the mode locked for good.
            if (k + 1 == levels.size())
                l.error(
                    l.object,
                    "the last level of the mode must end at a finish (a stand mission), not an end point");
            else if (k + 1 == static_cast<std::size_t>(MissionHandler::kLastUnlockingLevel))
                l.error(l.object, "level " + std::to_string(MissionHandler::kLastUnlockingLevel) +
                                      " must end at a finish (a stand mission), not an end point: the end "
                                      "point opens no level after it, so the later levels stay locked");
        }
        if (menu) checkButtons(*menu, mode, levels.size(), errors);
    }
}

}  // namespace haulroad
