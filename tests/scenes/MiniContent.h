// A small content root written into a scratch folder: an index, a one-clip catalogue and the
// scene and level files a test gives, plus a component type with one field of every kind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/ContentLoader.h"
#include "support/TestDir.h"

namespace haulroad::test {

class Wiring : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Wiring";
    static void describe(TypeBuilder<Wiring>& t) {
        t.field("count", &Wiring::count);
        t.field("speed", &Wiring::speed);
        t.field("flag", &Wiring::flag);
        t.field("label", &Wiring::label);
        t.field("offset", &Wiring::offset);
        t.field("target", &Wiring::target);
        t.field("source", &Wiring::source);
        t.field("clip", &Wiring::clip);
        t.field("clips", &Wiring::clips);
        t.field("items", &Wiring::items);
        t.operation("Pick", &Wiring::Pick);
        t.operation("Say", &Wiring::Say);
    }
    std::int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{};
    Ref<SceneObject> target;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::vector<Ref<SceneObject>> items;

    std::int32_t picked = 0;
    std::string said;
    void Pick(std::int32_t n) { picked = n; }
    void Say(const std::string& s) { said = s; }
};

inline void registerTestTypes() {
    registerEngineTypes();
    TypeRegistry::global().add<Wiring>();
}

/// A mono 16-bit WAV of `frames` silent frames at 8 kHz.
inline std::string tinyWav(std::uint32_t frames) {
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t data = frames * 2;
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
           u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

/// Writes a content root with one scene "S" from `scene`, and `extra` files (paths relative to
/// content/), and returns the root.
inline std::filesystem::path writeMiniContent(const std::string& scene,
                                              const std::map<std::string, std::string>& extra = {}) {
    std::filesystem::path root = scratchDir();
    std::filesystem::create_directories(root / "content" / "levels");
    std::filesystem::create_directories(root / "assets");
    writeFile(root / "assets" / "beep.wav", tinyWav(4000));
    writeFile(root / "content" / "content.toml",
              "first = \"S\"\nassets = \"assets.toml\"\n[scenes]\nS = \"s.toml\"\n");
    writeFile(root / "content" / "assets.toml", "[clips]\nbeep = \"assets/beep.wav\"\n");
    writeFile(root / "content" / "s.toml", scene);
    for (const auto& [rel, text] : extra) writeFile(root / "content" / rel, text);
    return root;
}

}  // namespace haulroad::test
