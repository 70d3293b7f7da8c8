// The window backend: SDL2 window and input, a GL ES 3 context, the scene renderer and the debug GUI.
//
//   PollEvents  SDL events → Input queue and FrameEvents; starts the debug GUI frame
//   Render      FrameBuilder (scene → RenderFrame) then GlRenderer, the log console, the debug GUI
//   EndFrame    present, then sleep to Time::TargetFrameRate()
//
// Works with SDL_VIDEODRIVER=offscreen (EGL without a display) for screenshots and CI. In the browser
// build the window is the page's canvas (WebGL 2): SDL follows its CSS size and the device pixel ratio,
// turns touches into finger events, and the browser paces the frames.
#include "backend/Backend.h"
#include "backend/InputScript.h"
#include "backend/sdl_audio/SdlAudioDevice.h"
#include "backend/sdl_gl/GlRenderer.h"
#include "backend/sdl_gl/ImGuiLayer.h"
#include "backend/sdl_gl/SanitizerSupport.h"
#include "backend/sdl_gl/Screenshot.h"
#include "backend/sdl_gl/SdlInput.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/debug/LogConsole.h"
#include "platform/input/Input.h"
#include "platform/render/FrameBuilder.h"

#include <SDL.h>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Owns the window, its GL context and the objects that draw through them. A non-null window_ marks
// a running backend: the frame methods return early without it, and a second Init is refused.
class SdlGlBackend final : public Backend {
public:
    ~SdlGlBackend() override { Shutdown(); }

    bool Init(const BackendOptions& options, std::string& error) override;
    void PollEvents(FrameEvents& out, double timeSinceStart) override;
    void Render(Scene& scene) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::filesystem::path& png, std::string& error) override;
    RenderStats LastRenderStats() const override { return stats_; }
    bool HasWindow() const override { return window_ != nullptr; }
    // The caller gets a device either way: when the real output cannot be opened, a silent one
    // takes its place and the reason is logged.
    std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer) override {
        std::string why;
        if (auto device = OpenSdlAudioDevice(mixer, why)) return device;
        Log::Warning("no sound output (", why, "); the game stays silent");
        return std::make_unique<SilentAudioDevice>();
    }

private:
    bool CreateWindowAndContext(int width, int height, bool fullscreen, std::string& error);
    void UpdateSizes();
    void ApplySwapInterval();
    void Pace();
    void Shutdown();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Set once SDL_Init succeeds, so Shutdown quits the subsystems only if they were started, and
    // once per start.
    bool sdlStarted_ = false;
    GlRenderer renderer_;
    // Guards renderer_.Release, which runs only after a successful renderer Init.
    bool rendererReady_ = false;
    ImGuiLayer gui_;
    SdlInput input_;
    FrameBuilder builder_;
    RenderFrame frame_;
    RenderStats stats_;
    // Size in pixels, which on a high-DPI display can exceed the window size; UpdateSizes
    // refreshes it.
    int drawableW_ = 0, drawableH_ = 0;
    bool rendered_ = false; // a frame exists to take a screenshot of
    // -1 matches neither 0 nor 1, so the first ApplySwapInterval always reaches SDL.
    int swapInterval_ = -1;
    // The deadline Pace sleeps to; it moves one period per paced frame.
    Clock::time_point nextFrame_{};
    std::vector<ScriptEvent> script_; // --input: played on top of the real devices
    size_t scriptNext_ = 0;
};

// Sets the GL attributes before the window exists, because SDL picks the window's pixel format
// from them at creation. On failure both window_ and context_ are null.
bool SdlGlBackend::CreateWindowAndContext(int width, int height, bool fullscreen, std::string& error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own multisampled target; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow("JellyLine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        // A window left open without a context would make the other methods treat the backend as
        // running.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

bool SdlGlBackend::Init(const BackendOptions& options, std::string& error) {
    if (window_) {
        error = "the window backend is already running";
        return false;
    }
    // Loaded before SDL starts, so a bad script can return without any cleanup.
    if (!options.inputScript.empty() && !LoadInputScript(options.inputScript, script_, error)) return false;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1"); // the debug GUI reads touches as mouse
    // Mouse input must not come back as finger events too, or SdlInput would queue each click a
    // second time as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError() +
                " (without a display, set SDL_VIDEODRIVER=offscreen)";
        return false;
    }
    sdlStarted_ = true;
    int w = 540, h = 960; // portrait phone shape that fits a desktop screen
    if (options.sizeGiven) {
        // Both limits are accepted: 16 and 8192 pass, 15 and 8193 fail. The default size skips
        // this check.
        if (options.width < 16 || options.height < 16 || options.width > 8192 || options.height > 8192) {
            error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " is outside 16..8192";
            Shutdown();
            return false;
        }
        w = options.width;
        h = options.height;
    }
    if (!CreateWindowAndContext(w, h, options.fullscreen, error)) {
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The context exists by now, so the driver's libraries are loaded and can be found by name.
    SanitizerSupport::KeepDriverLoaded();
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        error = "the GL context is not OpenGL ES 3 (got " +
                std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ")";
        Shutdown();
        return false;
    }
    if (!renderer_.Init(error)) {
        error = "renderer: " + error;
        Shutdown();
        return false;
    }
    rendererReady_ = true;
    gui_.Init(window_, context_);
    UpdateSizes();
    ApplySwapInterval();
    Log::Info("Window ", w, "x", h, " (drawable ", drawableW_, "x", drawableH_, "), ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", video driver ",
              SDL_GetCurrentVideoDriver());
    nextFrame_ = Clock::now();
    return true;
}

// Tears down in reverse order of creation: the GUI and renderer go while the context is current,
// since freeing GL objects needs it, then the context, the window and SDL. Init also calls this on
// failure, at whatever stage it reached, so each handle is checked first and cleared afterwards;
// the destructor's later call then skips them.
void SdlGlBackend::Shutdown() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    gui_.Shutdown();
    if (rendererReady_) renderer_.Release();
    rendererReady_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

// Passes both sizes to input_, which scales window coordinates to pixels: a 540x960 window with a
// 1080x1920 drawable gives a factor of 2. Input's screen size changes only when the drawable is
// non-empty and differs, so a zero-sized window keeps the last usable value.
void SdlGlBackend::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    input_.SetSizes(ww, wh, drawableW_, drawableH_);
    if (drawableW_ > 0 && drawableH_ > 0 &&
        (Input::ScreenWidth() != drawableW_ || Input::ScreenHeight() != drawableH_))
        Input::SetScreenSize(drawableW_, drawableH_);
}

void SdlGlBackend::ApplySwapInterval() {
#ifdef __EMSCRIPTEN__
    return; // the page's animation frame paces the frames; a swap interval of 0 would leave it
#endif
    const int want = Time::VSyncCount() > 0 ? 1 : 0;
    if (want == swapInterval_) return;
    swapInterval_ = want;
    if (SDL_GL_SetSwapInterval(want) != 0 && want) Log::Warning("Window: vertical sync is not available");
}

void SdlGlBackend::PollEvents(FrameEvents& out, double timeSinceStart) {
    if (!window_) return;
    const ScriptFocus focus = QueueScriptEvents(script_, scriptNext_, timeSinceStart);
    out.focusLost = focus.lost;
    out.focusGained = focus.gained;
    out.awaySeconds = focus.away;
    UpdateSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        gui_.ProcessEvent(e);
        input_.Handle(e, gui_.WantsMouse(), gui_.WantsKeyboard());
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            out.focusLost = true; // closing goes through the same save as going to the background
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.focusLost = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.focusGained = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                out.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                out.focusGained = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.quit = true;
                out.focusLost = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
            break;
        default:
            break;
        }
    }
    gui_.BeginFrame();
}

void SdlGlBackend::Render(Scene& scene) {
    if (!window_) return;
    // Leaves stats_ and rendered_ as the last drawn frame set them.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return; // nothing to see
    const auto start = Clock::now();
    builder_.Build(scene, Camera::Main(), frame_);
    stats_ = renderer_.Draw(frame_, drawableW_, drawableH_);
    // Filled in after Draw, whose result replaces the whole struct. It covers the CPU time of
    // Build and Draw, not the console, the GUI or Present.
    stats_.submitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Has to come before gui_.Render, which ends the GUI frame.
    LogConsole::Draw();
    gui_.Render(); // into the renderer's target, so screenshots show it too
    renderer_.Present();
    rendered_ = true;
}

void SdlGlBackend::EndFrame() {
    if (!window_) return;
    gui_.EndFrame(); // when Render was skipped
    ApplySwapInterval();
    SDL_GL_SwapWindow(window_);
    Pace();
}

void SdlGlBackend::Pace() {
#ifdef __EMSCRIPTEN__
    return; // the browser calls each frame; waiting here would only stall the page
#endif
    const int fps = Time::TargetFrameRate();
    if (fps <= 0) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += period;
    const auto now = Clock::now();
    if (nextFrame_ + period < now)
        nextFrame_ = now; // fell behind: do not race to catch up
    else
        std::this_thread::sleep_until(nextFrame_);
}

// Reads the image back from the renderer, which also supplies its width and height, so the PNG
// matches the rendered target even if the window has since been resized.
bool SdlGlBackend::SaveScreenshot(const std::filesystem::path& png, std::string& error) {
    if (!window_) {
        error = "screenshot: no window";
        return false;
    }
    if (!rendered_) {
        error = "screenshot: no frame has been rendered yet (call Render first)";
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_.ReadPixels(rgba, w, h, error)) return false;
    if (!Screenshot::WritePng(png, w, h, rgba, error)) return false;
    Log::Info("Screenshot ", png.string(), " (", w, "x", h, ")");
    return true;
}

} // namespace

// The backend returned has no window yet; Init opens it.
std::unique_ptr<Backend> MakeSdlGlBackend() {
    return std::make_unique<SdlGlBackend>();
}
