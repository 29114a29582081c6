// Bounded reads. The size is checked before reading and again while reading, since a file can grow
// and some files (under /proc) report no size at all.
#include "platform/services/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <istream>
#include <system_error>

namespace haulroad {

std::string InputFile::sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kB = 1024, MB = 1024 * 1024;
    if (bytes >= MB && bytes % MB == 0) return std::to_string(bytes / MB) + " MB";
    if (bytes >= kB && bytes % kB == 0) return std::to_string(bytes / kB) + " kB";
    return std::to_string(bytes) + " bytes";
}

FileStamp FileStamp::of(const struct stat& st) {
    const auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
    };
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

bool FileStamp::settled(std::int64_t now) const {
    constexpr std::int64_t kTick = 2'000'000'000;
    const std::int64_t last = std::max(modifiedNs, changedNs);
    return last <= now - kTick;  // a real clock is far from the least value: no overflow
}

std::int64_t FileStamp::nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

std::string InputFile::read(std::istream& in, std::uintmax_t limit, const char* what, std::string& text) {
    text.clear();
    char buf[64 * 1024];
    while (in) {
        in.read(buf, sizeof buf);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > limit) {
            text.clear();
            return std::string("is larger than the ") + sizeText(limit) + " " + what + " may have";
        }
        text.append(buf, got);
    }
    if (in.bad()) return "cannot be read";
    return {};
}

std::string InputFile::read(const std::filesystem::path& path, std::uintmax_t limit, const char* what,
                            std::string& text, FileStamp* stamp) {
    text.clear();
    // One open and one fstat: the content is some fifty small files read at every start. Not
    // blocking, so that a named pipe is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) return "does not exist";
        if (e == EACCES) return "cannot be read (no permission?)";
        return "cannot be read: " + std::generic_category().message(e);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "cannot be read: " + std::generic_category().message(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (stamp) *stamp = FileStamp::of(st);
    const auto tooLarge = [&] {
        return std::string("is larger than the ") + sizeText(limit) + " " + what + " may have";
    };
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge();
    // The size said is where reading starts; the file may have grown since, up to the limit.
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > limit) {
                text.clear();
                return tooLarge();
            }
            text.resize(static_cast<std::size_t>(
                std::min<std::uintmax_t>(limit < SIZE_MAX ? limit + 1 : limit, 2 * got + 4096)));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            text.clear();
            return "cannot be read";
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        text.clear();
        return tooLarge();
    }
    text.resize(got);
    return {};
}

}  // namespace haulroad
