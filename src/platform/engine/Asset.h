// Assets are shared, named resources (clips, textures, materials) that components point at.
#pragma once

#include <filesystem>
#include <string>

namespace haulroad {

class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }
    /// The file the asset was read from, where it came from one (the catalogue's clips and
    /// textures); empty for an asset made in code. A window plays and draws from it.
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file) { file_ = std::move(file); }

  private:
    std::string name_;
    std::filesystem::path file_;
};

}  // namespace haulroad
