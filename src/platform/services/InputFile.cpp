// Bounded reads. The size is checked before reading and again while reading, since a file can grow
// and some files (under /proc) report no size at all.
#include "platform/services/InputFile.h"

#include <fstream>
#include <istream>
#include <system_error>

namespace haulroad {

std::string InputFile::sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kB = 1024, MB = 1024 * 1024;
    if (bytes >= MB && bytes % MB == 0) return std::to_string(bytes / MB) + " MB";
    if (bytes >= kB && bytes % kB == 0) return std::to_string(bytes / kB) + " kB";
    return std::to_string(bytes) + " bytes";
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
                            std::string& text) {
    text.clear();
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return "does not exist";
    if (ec) return "cannot be read: " + ec.message();
    if (st.type() == std::filesystem::file_type::directory) return "is a folder, not a file";
    if (st.type() != std::filesystem::file_type::regular) return "is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > limit)
        return std::string("is larger than the ") + sizeText(limit) + " " + what + " may have";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read (no permission?)";
    return read(in, limit, what, text);
}

}  // namespace haulroad
