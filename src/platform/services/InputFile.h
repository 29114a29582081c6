// Reading the files a user hands the program (scripts, content, settings): regular files only, and
// no more than a limit, so that a folder, a device or a runaway file gets a clear message instead
// of an empty read or an allocation failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace haulroad {

class InputFile {
  public:
    /// Reads the whole of `path` into `text`, at most `limit` bytes. Returns what is wrong, in words
    /// that follow the path ("is a folder, not a file", "is not a regular file", "is larger than
    /// the 4 MB a script may have", "cannot be read: ..."); empty when `text` holds the file.
    /// `what` names the kind of file for the message ("a script").
    static std::string read(const std::filesystem::path& path, std::uintmax_t limit, const char* what,
                            std::string& text);
    /// The same for a stream (standard input), which has no size to look at first.
    static std::string read(std::istream& in, std::uintmax_t limit, const char* what, std::string& text);
    /// "4 MB", "512 kB", "100 bytes".
    static std::string sizeText(std::uintmax_t bytes);
};

}  // namespace haulroad
