#include "present/ModelLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace haulroad::present {
namespace {

// A few colours that several models share.
constexpr Vec3 kDarkMetal{0.18f, 0.18f, 0.2f}, kMetal{0.62f, 0.63f, 0.66f}, kRubber{0.07f, 0.07f, 0.08f};
constexpr Vec3 kGlass{0.16f, 0.24f, 0.32f}, kWood{0.52f, 0.35f, 0.19f}, kConcrete{0.6f, 0.59f, 0.56f};
constexpr Vec3 kHazard{0.93f, 0.72f, 0.08f}, kWhite{0.92f, 0.92f, 0.9f}, kBlack{0.1f, 0.1f, 0.11f};

// Adds parts in the model's frame; sizes are full extents, positions the part's centre.
class Parts {
  public:
    explicit Parts(Model& m) : g_(m.geometry) {}

    void box(Vec3 centre, Vec3 size, Vec3 color, float paint = 0, Quat rot = {}) {
        appendPart(g_, box_, centre, rot, size, color, paint);
    }
    /// A cylinder standing along y; `rot` lays it down.
    void cylinder(Vec3 centre, float diameter, float height, Vec3 color, Quat rot = {}, float paint = 0) {
        appendPart(g_, cylinder_, centre, rot, {diameter, height, diameter}, color, paint);
    }
    void cone(Vec3 centre, float diameter, float height, Vec3 color) {
        appendPart(g_, cone_, centre, {}, {diameter, height, diameter}, color, 0);
    }

  private:
    Geometry& g_;
    // Built once: every model is made of these.
    static inline const Geometry box_ = unitBox();
    static inline const Geometry cylinder_ = unitCylinder(14);
    static inline const Geometry cone_ = unitCone(10);
};

const Quat kAlongX = Quat::fromEuler({0, 0, 90});  // a cylinder's axis turned from y to x
const Quat kAlongZ = Quat::fromEuler({90, 0, 0});  // and to z

// The truck, 2 m wide and 4 m long like its collider; its wheels are objects of their own.
void truck(Model& m) {
    Parts p(m);
    p.box({0, 0.55f, -0.1f}, {1.5f, 0.35f, 3.9f}, kDarkMetal);  // chassis rails
    // The cab, painted, with its windscreen, side windows, grille and lights.
    p.box({0, 1.45f, 1.35f}, {1.96f, 1.5f, 1.2f}, {1, 1, 1}, 1);
    p.box({0, 2.24f, 1.3f}, {1.86f, 0.1f, 1.08f}, {1, 1, 1}, 1);
    p.box({0, 1.72f, 1.96f}, {1.72f, 0.62f, 0.05f}, kGlass);
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * 0.985f, 1.72f, 1.42f}, {0.05f, 0.55f, 0.74f}, kGlass);
        p.box({side * 0.75f, 1.0f, 1.97f}, {0.32f, 0.18f, 0.05f}, {1, 0.95f, 0.72f});       // headlight
        p.box({side * 0.8f, 0.82f, -2.04f}, {0.28f, 0.16f, 0.05f}, {0.85f, 0.08f, 0.06f});  // tail light
        p.box({side * 1.0f, 1.12f, 1.6f}, {0.2f, 0.07f, 0.9f}, kDarkMetal);                 // mudguards
        p.box({side * 1.0f, 1.12f, -1.6f}, {0.2f, 0.07f, 0.9f}, kDarkMetal);
        p.box({side * 1.04f, 1.85f, 1.9f}, {0.1f, 0.22f, 0.05f}, kBlack);  // mirror
    }
    p.box({0, 1.0f, 1.97f}, {1.1f, 0.42f, 0.05f}, kBlack);   // grille
    p.box({0, 0.6f, 2.02f}, {2.02f, 0.24f, 0.12f}, kMetal);  // bumper
    p.cylinder({0.82f, 2.05f, 0.68f}, 0.12f, 1.3f, kMetal);  // exhaust stack
    // The load bed: a floor at 1 m, where the cargo stands, behind low painted sides.
    p.box({0, 0.95f, -0.65f}, {2.0f, 0.14f, 2.75f}, {0.36f, 0.28f, 0.2f});
    for (float side : {-1.0f, 1.0f})
        p.box({side * 0.97f, 1.22f, -0.65f}, {0.06f, 0.42f, 2.75f}, {1, 1, 1}, 1);
    p.box({0, 1.22f, 0.72f}, {2.0f, 0.42f, 0.06f}, {1, 1, 1}, 1);
    p.box({0, 1.22f, -2.0f}, {2.0f, 0.42f, 0.06f}, {1, 1, 1}, 1);
    m.shadow = {1.25f, 2.3f};
}

// A wheel in the frame of its tyre object: a cylinder along its y (content turns it onto the axle),
// with a hub and bolts that show it turning.
void wheel(Model& m) {
    Parts p(m);
    p.cylinder({}, 1.0f, 0.4f, kRubber);
    p.cylinder({}, 0.56f, 0.42f, kMetal);
    p.cylinder({}, 0.2f, 0.46f, kDarkMetal);
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 2 * 3.14159265f / 5;
        p.box({0.16f * std::cos(a), 0, 0.16f * std::sin(a)}, {0.06f, 0.45f, 0.06f}, kDarkMetal);
    }
}

// The truck with its wheels on, for a showroom where nothing drives it.
void parkedTruck(Model& m) {
    truck(m);
    Model w;
    wheel(w);
    for (float x : {-1.1f, 1.1f})
        for (float z : {-1.6f, 1.6f})
            appendPart(m.geometry, w.geometry, {x, 0.5f, z}, kAlongX, {1, 1, 1}, {1, 1, 1}, 0);
}

// The loads, each standing on the bed floor (y = 0 of the cargo object), about 1.8 by 2.6 m.
void logs(Model& m) {
    Parts p(m);
    const Vec3 bark{0.4f, 0.26f, 0.13f}, cut{0.82f, 0.66f, 0.42f};
    auto log = [&](float x, float y) {
        p.cylinder({x, y, 0}, 0.5f, 2.6f, bark, kAlongZ);
        p.cylinder({x, y, 0}, 0.42f, 2.64f, cut, kAlongZ);
    };
    for (float x : {-0.55f, 0.0f, 0.55f}) log(x, 0.25f);
    for (float x : {-0.28f, 0.28f}) log(x, 0.7f);
}

void crates(Model& m) {
    Parts p(m);
    const Vec3 board{0.74f, 0.57f, 0.32f}, frame{0.46f, 0.32f, 0.15f};
    auto crate = [&](Vec3 at) {
        p.box(at, {0.8f, 0.8f, 0.8f}, board);
        p.box(at, {0.84f, 0.12f, 0.84f}, frame);  // bands round the middle
        p.box(at, {0.12f, 0.8f, 0.84f}, frame);
    };
    for (float x : {-0.43f, 0.43f})
        for (float z : {-0.45f, 0.45f}) crate({x, 0.4f, z});
    crate({0, 1.2f, 0});
}

void cement(Model& m) {
    Parts p(m);
    p.box({0, 0.07f, 0}, {1.6f, 0.14f, 2.2f}, {0.55f, 0.42f, 0.25f});  // pallet
    const Vec3 bag{0.86f, 0.84f, 0.78f}, print{0.3f, 0.45f, 0.7f};
    for (int layer = 0; layer < 2; ++layer) {
        const float y = 0.26f + 0.24f * static_cast<float>(layer);
        for (float x : {-0.4f, 0.4f})
            for (float z : {-0.72f, 0.0f, 0.72f}) {
                p.box({x, y, z}, {0.74f, 0.22f, 0.66f}, bag);
                p.box({x, y + 0.005f, z}, {0.3f, 0.222f, 0.3f}, print);  // the brand on each bag
            }
    }
}

void drums(Model& m) {
    Parts p(m);
    const Vec3 paint{0.16f, 0.32f, 0.72f};
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.45f, 0.45f}) {
            p.cylinder({x, 0.45f, z}, 0.72f, 0.9f, paint);
            for (float y : {0.04f, 0.45f, 0.86f}) p.cylinder({x, y, z}, 0.75f, 0.05f, kMetal);
        }
}

void tyres(Model& m) {
    Parts p(m);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.16f + 0.31f * static_cast<float>(i);
        p.cylinder({0, y, 0}, 1.15f, 0.3f, kRubber);
        p.cylinder({0, y, 0}, 0.55f, 0.31f, kMetal);
    }
}

void blocks(Model& m) {
    Parts p(m);
    const Vec3 stone{0.6f, 0.6f, 0.62f};
    for (int layer = 0; layer < 2; ++layer)
        for (float x : {-0.33f, 0.33f})
            for (float z : {-0.66f, 0.0f, 0.66f})
                p.box({x, 0.2f + 0.42f * static_cast<float>(layer), z}, {0.62f, 0.4f, 0.62f},
                      stone * (layer == 0 ? 0.9f : 1.0f));
}

void barrels(Model& m) {
    Parts p(m);
    const Vec3 paint{0.72f, 0.18f, 0.12f};
    for (float z : {-0.7f, 0.0f, 0.7f})
        for (float x : {-0.35f, 0.35f}) {
            p.cylinder({x, 0.43f, z}, 0.62f, 0.86f, paint);
            for (float y : {0.2f, 0.66f}) p.cylinder({x, y, z}, 0.65f, 0.06f, kBlack);
        }
}

// Ground-covering models, built to the footprint `f` (x and z) of what they dress.

// A stand: a painted pad with hazard stripes at both ends and a gantry with a sign over the lane.
void stand(Model& m, Vec3 f, Vec3 frame, Vec3 sign) {
    Parts p(m);
    p.box({0, 0.02f, 0}, {f.x, 0.04f, f.z}, kConcrete);
    for (float end : {-1.0f, 1.0f}) {
        const float z = end * (f.z / 2 - 0.25f);
        const int stripes = std::max(2, static_cast<int>(f.x / 0.8f));
        for (int i = 0; i < stripes; ++i) {
            const float x = -f.x / 2 + (static_cast<float>(i) + 0.5f) * f.x / static_cast<float>(stripes);
            p.box({x, 0.045f, z}, {f.x / static_cast<float>(stripes) * 0.98f, 0.02f, 0.45f},
                  i % 2 ? kBlack : kHazard);
        }
    }
    const float half = f.x / 2 + 0.35f;
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * half, 2.1f, 0}, {0.3f, 4.2f, 0.3f}, frame);
        p.box({side * half, 0.1f, 0}, {0.6f, 0.2f, 0.6f}, kConcrete);  // footing
    }
    p.box({0, 4.1f, 0}, {2 * half + 0.3f, 0.32f, 0.4f}, frame);
    p.box({0, 4.75f, 0}, {std::min(3.2f, f.x * 0.6f), 0.9f, 0.12f}, sign);
    p.box({0, 4.75f, 0}, {std::min(3.2f, f.x * 0.6f) * 0.8f, 0.25f, 0.14f}, kWhite);
    // A hoist hanging over the middle of the lane.
    p.box({0, 3.6f, 0}, {0.06f, 0.7f, 0.06f}, kDarkMetal);
    p.box({0, 3.2f, 0}, {0.4f, 0.2f, 0.3f}, kHazard);
}

void loadingBay(Model& m, Vec3 f) {
    stand(m, f, {0.9f, 0.62f, 0.1f}, {0.12f, 0.45f, 0.2f});
}
void unloadingBay(Model& m, Vec3 f) {
    stand(m, f, {0.18f, 0.38f, 0.75f}, {0.85f, 0.4f, 0.1f});
}

// The finish: dark asphalt with white bay lines and a chequered arch over its far end.
void finishBay(Model& m, Vec3 f) {
    Parts p(m);
    p.box({0, 0.02f, 0}, {f.x, 0.04f, f.z}, {0.24f, 0.24f, 0.26f});
    for (float side : {-1.0f, 1.0f})
        p.box({side * (f.x / 2 - 0.15f), 0.045f, 0}, {0.15f, 0.02f, f.z}, kWhite);
    p.box({0, 0.045f, f.z / 2 - 0.15f}, {f.x, 0.02f, 0.15f}, kWhite);
    p.box({0, 0.045f, 0}, {0.15f, 0.02f, f.z * 0.6f}, kWhite);
    const float half = f.x / 2 + 0.3f, z = f.z / 2;
    for (float side : {-1.0f, 1.0f}) p.box({side * half, 1.8f, z}, {0.22f, 3.6f, 0.22f}, kWhite);
    const int squares = 10;
    const float w = 2 * half / squares;
    for (int i = 0; i < squares; ++i)
        for (int row = 0; row < 2; ++row)
            p.box({-half + (static_cast<float>(i) + 0.5f) * w, 3.35f + 0.4f * static_cast<float>(row), z},
                  {w, 0.4f, 0.1f}, (i + row) % 2 ? kBlack : kWhite);
}

// A wooden gate across the footprint's width (x): posts at both ends and three planks.
void gate(Model& m, Vec3 f) {
    Parts p(m);
    const bool alongX = f.x >= f.z;
    const float length = alongX ? f.x : f.z;
    const Quat turn = alongX ? Quat{} : Quat::fromEuler({0, 90, 0});
    auto at = [&](float along, float y) { return turn.rotate({along, y, 0}); };
    for (float end : {-1.0f, 1.0f})
        p.box(at(end * (length / 2 - 0.12f), 0.85f), {0.24f, 1.7f, 0.24f}, kWood * 0.8f, 0, turn);
    for (float y : {0.45f, 0.9f, 1.35f}) p.box(at(0, y), {length - 0.3f, 0.2f, 0.08f}, kWood, 0, turn);
    const float diagonal = std::atan2(0.9f, length - 0.5f) * 180 / 3.14159265f;
    p.box(at(0, 0.9f), {std::hypot(length - 0.5f, 0.9f), 0.16f, 0.1f}, kWood * 0.9f, 0,
          turn * Quat::fromEuler({0, 0, diagonal}));
    p.box(at(0, 1.6f), {0.7f, 0.5f, 0.12f}, {0.85f, 0.15f, 0.12f}, 0, turn);  // a red "closed" board
}

// The edge of the drivable ground: a low bank along the footprint with a guard rail on posts on
// both of its long sides.
void barrier(Model& m, Vec3 f) {
    Parts p(m);
    const bool alongZ = f.z >= f.x;
    const float length = alongZ ? f.z : f.x, width = alongZ ? f.x : f.z;
    const Quat turn = alongZ ? Quat{} : Quat::fromEuler({0, 90, 0});
    auto at = [&](float across, float y, float along) { return turn.rotate({across, y, along}); };
    p.box({0, 0.2f, 0}, {f.x, 0.4f, f.z}, {0.44f, 0.4f, 0.33f});
    const int posts = std::max(2, static_cast<int>(length / 3) + 1);
    for (float side : {-1.0f, 1.0f}) {
        const float across = side * (width / 2 - 0.15f);
        p.box(at(across, 0.95f, 0), {0.08f, 0.28f, length}, kMetal, 0, turn);
        for (int i = 0; i < posts; ++i) {
            const float along =
                -length / 2 + 0.2f + (length - 0.4f) * static_cast<float>(i) / static_cast<float>(posts - 1);
            p.box(at(across, 0.6f, along), {0.14f, 0.9f, 0.14f}, {0.38f, 0.38f, 0.4f}, 0, turn);
        }
    }
}

// A flat marking for a pick-up or drop point: a yellow frame with cones at its corners.
void pad(Model& m, Vec3 f) {
    Parts p(m);
    p.box({0, 0.02f, 0}, {f.x, 0.03f, f.z}, {0.5f, 0.48f, 0.42f});
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * (f.x / 2 - 0.1f), 0.04f, 0}, {0.2f, 0.02f, f.z}, kHazard);
        p.box({0, 0.04f, side * (f.z / 2 - 0.1f)}, {f.x, 0.02f, 0.2f}, kHazard);
        for (float other : {-1.0f, 1.0f}) {
            p.cone({side * (f.x / 2 + 0.3f), 0.35f, other * (f.z / 2)}, 0.4f, 0.7f, {0.95f, 0.4f, 0.08f});
            p.box({side * (f.x / 2 + 0.3f), 0.37f, other * (f.z / 2)}, {0.3f, 0.08f, 0.3f}, kWhite);
        }
    }
}

// A pond sunk into the ground: earth banks inside the footprint's edges down to a bed, and the water
// (the painted part, which takes the renderer's colour and texture) half a metre down.
void pond(Model& m, Vec3 f) {
    Parts p(m);
    const Vec3 bank{0.33f, 0.27f, 0.19f};
    const float depth = 1.2f, water = -0.45f;
    p.box({0, water, 0}, {f.x, 0.02f, f.z}, {1, 1, 1}, 1);
    p.box({0, -depth, 0}, {f.x, 0.05f, f.z}, bank * 0.6f);
    // The banks face inwards: boxes just outside the footprint, whose inner faces are the walls seen.
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * (f.x / 2 + 0.1f), -depth / 2, 0}, {0.2f, depth, f.z + 0.4f}, bank);
        p.box({0, -depth / 2, side * (f.z / 2 + 0.1f)}, {f.x + 0.4f, depth, 0.2f}, bank);
    }
    m.sunken = true;
}

// Props, set beside the roads.
void pine(Model& m) {
    Parts p(m);
    p.cylinder({0, 0.6f, 0}, 0.32f, 1.2f, {0.36f, 0.24f, 0.14f});
    const Vec3 needles{0.12f, 0.27f, 0.24f};
    p.cone({0, 2.0f, 0}, 2.8f, 2.4f, needles);
    p.cone({0, 3.2f, 0}, 2.1f, 2.0f, needles * 1.1f);
    p.cone({0, 4.3f, 0}, 1.3f, 1.6f, needles * 1.2f);
    m.shadow = {1.3f, 1.3f};
}

void broadleaf(Model& m) {
    Parts p(m);
    p.cylinder({0, 0.9f, 0}, 0.38f, 1.8f, {0.4f, 0.28f, 0.16f});
    const Vec3 leaves{0.26f, 0.52f, 0.18f};
    p.cylinder({0, 2.7f, 0}, 3.0f, 1.9f, leaves);
    p.cylinder({0, 3.85f, 0}, 2.1f, 0.8f, leaves * 1.1f);
    p.cylinder({0.7f, 2.3f, 0.5f}, 1.6f, 1.2f, leaves * 0.9f);
    m.shadow = {1.6f, 1.6f};
}

void rock(Model& m) {
    Parts p(m);
    const Vec3 grey{0.5f, 0.49f, 0.48f};
    appendPart(m.geometry, unitCylinder(6), {0, 0.35f, 0}, Quat::fromEuler({0, 20, 0}), {1.8f, 0.7f, 1.4f},
               grey, 0);
    appendPart(m.geometry, unitCylinder(5), {0.2f, 0.8f, -0.1f}, Quat::fromEuler({0, 50, 0}),
               {1.1f, 0.35f, 0.9f}, grey * 1.1f, 0);
    m.shadow = {1.0f, 0.8f};
}

void fence(Model& m) {
    Parts p(m);
    for (float z : {-2.0f, 0.0f, 2.0f}) p.box({0, 0.55f, z}, {0.12f, 1.1f, 0.12f}, kWood * 0.8f);
    for (float y : {0.45f, 0.9f}) p.box({0, y, 0}, {0.06f, 0.12f, 4.1f}, kWood);
    m.inRow = true;
}

void sign(Model& m) {
    Parts p(m);
    p.cylinder({0, 1.1f, 0}, 0.1f, 2.2f, kMetal);
    p.box({0, 2.3f, 0}, {1.3f, 0.9f, 0.05f}, {0.8f, 0.12f, 0.1f});
    p.box({0, 2.3f, 0.01f}, {1.1f, 0.7f, 0.05f}, kWhite);
    p.box({0, 2.3f, 0.02f}, {0.7f, 0.12f, 0.05f}, kBlack);  // the legend, as a bar at this distance
    m.shadow = {0.5f, 0.3f};
}

struct Entry {
    std::string_view name;
    std::function<void(Model&)> fixed;              // a model of its own size
    std::function<void(Model&, Vec3)> footprinted;  // a model built to a footprint
};

const std::array<Entry, 22>& entries() {
    static const std::array<Entry, 22> all = {{
        {"truck", truck, {}},
        {"parked-truck", parkedTruck, {}},
        {"wheel", wheel, {}},
        {"cargo-logs", logs, {}},
        {"cargo-crates", crates, {}},
        {"cargo-cement", cement, {}},
        {"cargo-drums", drums, {}},
        {"cargo-tyres", tyres, {}},
        {"cargo-blocks", blocks, {}},
        {"cargo-barrels", barrels, {}},
        {"loading-bay", {}, loadingBay},
        {"unloading-bay", {}, unloadingBay},
        {"finish-bay", {}, finishBay},
        {"gate", {}, gate},
        {"barrier", {}, barrier},
        {"pad", {}, pad},
        {"pond", {}, pond},
        {"pine", pine, {}},
        {"broadleaf", broadleaf, {}},
        {"rock", rock, {}},
        {"fence", fence, {}},
        {"sign", sign, {}},
    }};
    return all;
}

const Entry* find(std::string_view name) {
    for (const Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

bool ModelLibrary::knows(std::string_view name) {
    return find(name) != nullptr;
}

bool ModelLibrary::fitsFootprint(std::string_view name) {
    const Entry* e = find(name);
    return e && e->footprinted;
}

Model ModelLibrary::build(std::string_view name, Vec3 footprint) {
    Model m;
    const Entry* e = find(name);
    if (!e) return m;
    if (e->footprinted) {
        // A degenerate footprint (a collider of no size) still gives a model one can see.
        footprint.x = std::isfinite(footprint.x) ? std::clamp(footprint.x, 0.5f, 1000.0f) : 1;
        footprint.z = std::isfinite(footprint.z) ? std::clamp(footprint.z, 0.5f, 1000.0f) : 1;
        e->footprinted(m, footprint);
        m.fitsFootprint = true;
    } else {
        e->fixed(m);
    }
    return m;
}

ModelTraits ModelLibrary::traits(std::string_view name) {
    // Read every frame for every item: the models are built once here and only their traits kept.
    static const std::vector<std::pair<std::string, ModelTraits>> known = [] {
        std::vector<std::pair<std::string, ModelTraits>> out;
        for (const Entry& e : entries()) out.emplace_back(std::string(e.name), build(e.name, {4, 1, 4}));
        return out;
    }();
    for (const auto& [n, t] : known)
        if (n == name) return t;
    return {};
}

std::vector<std::string> ModelLibrary::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.emplace_back(e.name);
    return out;
}

}  // namespace haulroad::present
