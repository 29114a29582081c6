// How the window dresses a level, authored in content/world.toml: which model stands for an object
// that content gives only a collider or a plain renderer (by a component it has, its tag, its
// material or whether it is a trigger), the props set along the barriers, and the sky and fog of
// each season. The level files stay as the game needs them; their look is kept here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace haulroad {
class SceneObject;
class Renderer;
class Collider;
}  // namespace haulroad

namespace haulroad::present {

struct LookRule {
    // What an object must have for the rule to hold; an empty condition holds for every object.
    std::string component;        // a component of this type
    std::string tag;              // this tag
    std::string material;         // a renderer drawing with this shared material
    std::optional<bool> trigger;  // a collider that is (or is not) a trigger volume
    // What it is drawn as.
    std::string model;
    bool snow = true;  // takes snow on its upward faces in winter
};

/// Props in a row beside every object drawn with the model `beside` (a barrier) that is at least
/// `minLength` long, on its side away from the middle of the level.
struct PropRule {
    std::string beside = "barrier";
    float minLength = 30, spacing = 8;
    float nearest = 2, farthest = 10;         // metres out from the barrier's outer edge
    std::vector<std::string> summer, winter;  // the kinds, picked in turn with a seeded shuffle
};

struct SkyLook {
    Vec3 zenith{0.3f, 0.52f, 0.85f}, horizon{0.7f, 0.8f, 0.92f};
    float fogStart = 70, fogEnd = 330;  // metres from the eye: clear before, fully fogged after
};

struct WorldLook {
    std::vector<LookRule> looks;
    std::vector<PropRule> props;
    SkyLook summer, winter{{0.5f, 0.56f, 0.64f}, {0.74f, 0.77f, 0.82f}, 30, 170};
    int snowflakes = 600;  // falling in winter, around the eye
    /// The screens' own look: the texture drawn behind a button that has no image of its own
    /// (`[ui] button`); empty draws the button in plain colours.
    std::string buttonTexture;

    /// The first rule that holds for the object (its renderer `r` or collider `c` may be null).
    const LookRule* match(const SceneObject& o, const Renderer* r, const Collider* c) const;

    /// Reads the file. What is wrong (an unreadable file, a rule naming no known model, a value of
    /// the wrong kind) is said in `problems`, naming the file and the entry; the rest is kept.
    static WorldLook read(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace haulroad::present
