// Assets are shared, named resources (clips, textures, materials) that components point at.
#pragma once

#include <string>

namespace haulroad {

class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

}  // namespace haulroad
