// A fresh folder under the system's temporary folder, removed with everything in it when this goes.
#pragma once

#include <filesystem>
#include <string>

namespace haulroad::app {

class TempDir {
  public:
    /// Makes a folder named `<prefix>XXXXXX`; path() is empty when none could be made.
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace haulroad::app
