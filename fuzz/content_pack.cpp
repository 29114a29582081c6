// Fuzz target: the content pack's decoder answers any bytes with content or a message, never with
// undefined behaviour. The body hash and the source files are not checked (a fuzzer would never
// get past them), so every input reaches the decoder itself; the assets are those of the shipped
// catalogue. The seed in fuzz/corpus/content_pack is a pack (`haulroad check ROOT --write-pack`) of
// a small root: the boot scene, a menu of a level selection and two includes, the truck's wheels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "scenes/ContentPack.h"
#include "scenes/GameTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    haulroad::registerGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The seed's format version and fingerprint are of the program that made it: this program's
    // own let the inputs past the header whatever changed since (a new version that changes the
    // layout needs a new seed all the same).
    constexpr std::size_t kVersionAt = 8, kFingerprintAt = 12;
    if (bytes.size() >= kFingerprintAt + 8) {
        const std::uint32_t version = haulroad::ContentPack::kFormatVersion;
        std::memcpy(bytes.data() + kVersionAt, &version, 4);
        const std::uint64_t fingerprint = haulroad::ContentPack::typesFingerprint();
        std::memcpy(bytes.data() + kFingerprintAt, &fingerprint, 8);
    }
    // No scene is required, so that a small pack (the seeds hold the boot scene) is whole.
    (void)haulroad::ContentPack::decode(bytes, HAULROAD_SOURCE_DIR, {.seal = false, .sources = false}, {});
    return 0;
}
