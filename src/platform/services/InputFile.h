// Reading the files a user hands the program (scripts, content, settings): regular files only, and
// no more than a limit, so that a folder, a device or a runaway file gets a clear message instead
// of an empty read or an allocation failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

struct stat;

namespace haulroad {

/// What the file system says of a file without reading its bytes: which file it is (device and
/// inode), its size, and the last change of its bytes and of the file itself (nanoseconds since
/// 1970). Every write, a file renamed over it and every change of its times move the last; no
/// program can set it back.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;

    bool operator==(const FileStamp&) const = default;
    static FileStamp of(const struct stat& st);
    /// Whether any later write is sure to show in a new stamp of the file, for a stamp taken at
    /// `nowNs`: not while its last change is less than two seconds before then (or after it). File
    /// times move in ticks (two seconds on some file systems), so a write within the same tick
    /// as the stamp would leave every figure of it as it was.
    bool settled(std::int64_t nowNs) const;
    /// The wall clock in nanoseconds since 1970, as file times count.
    static std::int64_t nowNs();
};

class InputFile {
  public:
    /// Reads the whole of `path` into `text`, at most `limit` bytes. Returns what is wrong, in words
    /// that follow the path ("is a folder, not a file", "is not a regular file", "is larger than
    /// the 4 MB a script may have", "cannot be read: ..."); empty when `text` holds the file.
    /// `what` names the kind of file for the message ("a script").
    /// `stamp`, when given, gets the file's stamp as it was just before its bytes were read, so a
    /// write that comes after it shows in any later stamp.
    static std::string read(const std::filesystem::path& path, std::uintmax_t limit, const char* what,
                            std::string& text, FileStamp* stamp = nullptr);
    /// The same for a stream (standard input), which has no size to look at first.
    static std::string read(std::istream& in, std::uintmax_t limit, const char* what, std::string& text);
    /// "4 MB", "512 kB", "100 bytes".
    static std::string sizeText(std::uintmax_t bytes);
};

}  // namespace haulroad
