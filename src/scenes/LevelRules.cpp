// The level rules. Each rule is a function that reports at the object where a designer would look:
// the offending object's own line when there is one, else the level's include line.
#include "scenes/LevelRules.h"

#include <set>

#include "core/GameNames.h"
#include "missions/MissionHandler.h"
#include "platform/engine/TypeInfo.h"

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

  private:
    const SceneDef& s_;
};

struct Level {
    const LevelView& v;
    int object;
    std::string name;  // "LevelsMode/Level3", the prefix of every message
    Errors& errors;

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
    for (const LevelMode& mode : levelModes()) {
        const std::vector<int> levels = levelsOf(*gameplay, mode);
        if (gameplay->find(mode.container) < 0) {
            errors.push_back(
                {gameplay->file, 0, std::string("no '") + mode.container + "' holding the levels"});
            continue;
        }
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const Level l{v, levels[k], v.path(levels[k]), errors};
            if (v.at(l.object).active)
                l.error(l.object, "a level must start inactive; the controller shows the chosen one");
            checkStart(l);
            checkFailureVolumes(l);
            const Ending ending = checkMission(l);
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
