// The fuzz targets' scratch folder: one per process, made on first use and removed when the process
// exits, so that a long run (or each process of a forked one) leaves nothing behind; and the
// writing of an input's bytes to a file in it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace haulroad::fuzzing {

namespace detail {
inline std::filesystem::path& scratchPath() {
    static std::filesystem::path dir;
    return dir;
}
/// Where scratch folders go: $HAULROAD_FUZZ_TMP, else the shared-memory file system where the
/// system has one, else the temporary folder. Memory, because every input rewrites a file, and
/// on a disk that is what the targets waited for: a file truncated and written again is flushed
/// when it is closed (the store's commits are synced besides), and the prefs store ran 40 inputs
/// a second on a disk against 500 in memory, the audio and content targets two to seven times
/// slower. Nothing a target exercises differs: a sync in memory succeeds as it does on a disk.
inline std::filesystem::path scratchBase() {
    if (const char* dir = std::getenv("HAULROAD_FUZZ_TMP"); dir && *dir) return dir;
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}
inline void removeScratch() {
    std::error_code ec;
    if (!scratchPath().empty()) std::filesystem::remove_all(scratchPath(), ec);
}
}  // namespace detail

/// The process's scratch folder, haulroad-fuzz-TAG-XXXXXX; the tag of the first call names it.
inline const std::filesystem::path& scratchDir(const char* tag) {
    std::filesystem::path& dir = detail::scratchPath();
    if (dir.empty()) {
        std::string pattern =
            (detail::scratchBase() / ("haulroad-fuzz-" + std::string(tag) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror(("cannot make the fuzz scratch folder " + pattern).c_str());
            std::abort();
        }
        dir = pattern;
        std::atexit(detail::removeScratch);
    }
    return dir;
}

/// Writes `size` bytes to `file`, replacing what it held.
inline void writeFile(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace haulroad::fuzzing
