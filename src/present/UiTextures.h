// The UI's images as OpenGL textures with their alpha (icons are cut out), read from the
// catalogue's files on first use. A name with no readable file is remembered as missing and draws
// nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace haulroad::present {

class UiTextures {
  public:
    UiTextures() = default;
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;
    ~UiTextures();

    void setFiles(std::map<std::string, std::filesystem::path> files) { files_ = std::move(files); }
    /// The texture of `name`, 0 when there is none. Needs the window's OpenGL context.
    unsigned get(const std::string& name);
    /// Frees the textures while the context still exists.
    void release();

  private:
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, unsigned> loaded_;
};

}  // namespace haulroad::present
