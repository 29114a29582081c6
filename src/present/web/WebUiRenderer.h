// Draws the UI library's draw lists with WebGL 2, asking the context nothing. A browser answers a
// state query (glGet*, glIsEnabled) only once the GPU process has worked through every command
// before it, so a renderer that saves and restores the context's state around its draws waits
// for the scene to finish drawing in the middle of every frame, however fast the GPU. This one
// sets what it needs and leaves a state the scene renderer starts from anyway: blending, the
// scissor, culling, depth and stencil tests off, no program, vertex array or texture bound.
#pragma once

#include <string>

struct ImDrawData;

namespace haulroad::present::web {

class WebUiRenderer {
  public:
    WebUiRenderer() = default;
    ~WebUiRenderer();
    WebUiRenderer(const WebUiRenderer&) = delete;
    WebUiRenderer& operator=(const WebUiRenderer&) = delete;

    /// Compiles the program and makes the buffers. Returns what failed, or an empty string.
    std::string start();
    /// Uploads the font atlas as it stands now (call again after its fonts change).
    void uploadFonts();
    /// Draws `data` over what the frame holds, `width` x `height` canvas pixels.
    void render(const ImDrawData& data, int width, int height);
    /// Deletes what start and uploadFonts made; the context must still be current.
    void stop();

  private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
};

}  // namespace haulroad::present::web
