// Temporary folders through mkdtemp, so that two runs at once never share one.
#include "app/TempDir.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

namespace haulroad::app {

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // nothing to be done about a failure here
}

}  // namespace haulroad::app
