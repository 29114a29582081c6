// The content root the content fuzz targets load from: the shipped scene includes and levels and a
// catalogue of the shipped asset names, every clip and texture on one tiny file, and one scene,
// "S", whose file (content/fuzz-scene.toml) each input overwrites.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <toml++/toml.h>

#include "ScratchDir.h"

namespace haulroad::fuzzing {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a tenth of a second of silence at 8 kHz.
inline std::string tinyWav() {
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t data = 800 * 2;
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
           u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// The shipped catalogue's names with every clip and texture on one tiny file and every terrain 8
// cells a side: each input reloads the catalogue, and the shipped one (long clips, a 512-cell
// painted terrain) took 50 to 90 ms of every input, leaving the fuzzer about 11 inputs a second.
inline toml::table smallCatalogue(const fs::path& shipped) {
    toml::table in = toml::parse_file((shipped / "content" / "assets.toml").string());
    toml::table clips, textures, terrains, out;
    if (const toml::table* t = in["clips"].as_table()) {
        for (auto&& [name, file] : *t) clips.insert(name, "assets/tiny.wav");
    }
    if (const toml::table* t = in["textures"].as_table()) {
        for (auto&& [name, file] : *t) textures.insert(name, "assets/tiny.png");
    }
    if (const toml::table* t = in["terrains"].as_table()) {
        for (auto&& [name, def] : *t) {
            toml::table small;
            small.insert("resolution", 8);
            if (const toml::table* d = def.as_table()) {
                if (const toml::node* layers = d->get("layers")) small.insert("layers", *layers);
                if (const toml::node* fill = d->get("fill")) small.insert("fill", *fill);
            }
            terrains.insert(name, std::move(small));
        }
    }
    out.insert("clips", std::move(clips));
    out.insert("textures", std::move(textures));
    if (const toml::table* m = in["materials"].as_table()) out.insert("materials", *m);
    out.insert("terrains", std::move(terrains));
    return out;
}

/// Made in the process's scratch folder (removed when it exits).
inline fs::path makeRoot() {
    const fs::path root = scratchDir("content");
    const fs::path shipped = fs::path(HAULROAD_SOURCE_DIR);
    fs::create_directories(root / "content");
    fs::create_directories(root / "assets");
    std::ofstream(root / "assets" / "tiny.wav", std::ios::binary) << tinyWav();
    std::ofstream(root / "assets" / "tiny.png", std::ios::binary) << "headless runs only look for the file";
    for (const char* dir : {"levels", "scenes"}) {
        if (fs::exists(shipped / "content" / dir))
            fs::create_directory_symlink(shipped / "content" / dir, root / "content" / dir);
    }
    std::ofstream(root / "content" / "assets.toml") << smallCatalogue(shipped) << "\n";
    std::ofstream(root / "content" / "content.toml")
        << "first = \"S\"\nassets = \"assets.toml\"\n[scenes]\nS = \"fuzz-scene.toml\"\n";
    return root;
}

/// The file each input is written to.
inline fs::path sceneFile(const fs::path& root) {
    return root / "content" / "fuzz-scene.toml";
}

}  // namespace haulroad::fuzzing
