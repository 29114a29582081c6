#include "present/UiTextures.h"

#include <stb_image.h>

#include "present/GlApi.h"

namespace haulroad::present {

UiTextures::~UiTextures() {
    // The context may be gone already; release() is the orderly way out.
    loaded_.clear();
}

unsigned UiTextures::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    unsigned id = 0;
    if (auto file = files_.find(name); file != files_.end()) {
        int w = 0, h = 0, channels = 0;
        // The UI draws rows top-down as the file holds them; the scene renderer's loads flip theirs
        // for OpenGL, and that setting is the image library's global state.
        stbi_set_flip_vertically_on_load(0);
        unsigned char* pixels = stbi_load(file->second.string().c_str(), &w, &h, &channels, 4);
        if (pixels && w > 0 && h > 0) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        stbi_image_free(pixels);
    }
    loaded_[name] = id;  // 0 too: a missing file is looked for once
    return id;
}

void UiTextures::release() {
    for (auto& [name, id] : loaded_) {
        if (id) glDeleteTextures(1, &id);
    }
    loaded_.clear();
}

}  // namespace haulroad::present
