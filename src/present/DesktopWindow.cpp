/*
 * Brings up SDL video, the window, its OpenGL context and ImGui in that order, and takes them down
 * in reverse. Each stage leaves a mark in a member, so close() undoes just what was reached and
 * also serves as the clean-up of a failed open(). In a frame, events go through uiTakesEvent(),
 * then beginUiFrame(), the widgets, renderUi() and swap() follow in that order. Failures to open
 * come back as text.
 */
#include "present/DesktopWindow.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace haulroad::present {

// "x11" gives an empty string. "offscreen" gives the message when nothing was requested, but
// passes when SDL_VIDEODRIVER names it, in upper or lower case. A null or empty driver is reported
// whatever was requested.
std::string DesktopWindow::invisibleDriver(const char* driver, const char* requested) {
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy" && !name.empty()) return {};
    if (!name.empty() && requested && SDL_strcasecmp(requested, name.c_str()) == 0) return {};
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY reach none; SDL offered " +
           (name.empty() ? std::string("no video driver") : "only its '" + name + "' driver") +
           ", which shows nothing; SDL_VIDEODRIVER=" + (name.empty() ? "offscreen" : name) +
           " asks for it by name)";
}

DesktopWindow::~DesktopWindow() {
    close();
}

std::string DesktopWindow::open(const WindowOptions& options) {
    if (window_) return "the window is already open";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("cannot start the video system (is there a display?): ") + SDL_GetError();
    // Set before the next check can fail, so that close() gives the subsystems back.
    sdlStarted_ = true;
    // Starting SDL succeeds even on a driver that shows nothing, so this has to be asked after it.
    // The check applies to hidden windows too.
    if (std::string why = invisibleDriver(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"));
        !why.empty()) {
        close();
        return why;
    }
    // SDL reads these attributes when it creates the window and the context; set later they would
    // have no effect on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the ground is cut away over ponds with it

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        // The message is put together before close(), whose SDL calls could replace the error
        // text.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return why;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return why;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The interval belongs to the current context, so the context is made current first.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the content, not from a file beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only once both backends are up, as close() shuts both down when it sees this flag.
    uiReady_ = true;
    return {};
}

// The OpenGL backend frees its objects while the context still exists, and both backends go before
// the ImGui context that holds their data. Every mark is reset, so a second call does nothing and
// open() may be tried again.
void DesktopWindow::close() {
    if (uiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        uiReady_ = false;
    }
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

// Feeds ImGui whatever the event type, so skipping the call for some events would starve the UI.
// The want flags were worked out at the last NewFrame, so the answer reflects the widgets as they
// stood then.
bool DesktopWindow::uiTakesEvent(const SDL_Event& event) const {
    if (!uiReady_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DesktopWindow::beginUiFrame() {
    // The backends go first: the SDL one supplies the window size, time and mouse state that
    // ImGui::NewFrame() reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void DesktopWindow::renderUi() {
    // Ends the ImGui frame and produces the draw data, so no widget may be added after it.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

// Pixels, not window units: on a display scaled by two, a window 1280 wide can report 2560.
int DesktopWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int DesktopWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string DesktopWindow::glRenderer() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    // glGetString returns null when no context is current; the result is then empty.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace haulroad::present
