// Backend: what the app's frame loop needs from a platform — events in, frames out.
// Two exist: headless (no window, scripted input, fixed dt) and sdl_gl (window, GL ES 3 renderer).
//
//   auto backend = MakeHeadlessBackend();        // or MakeSdlGlBackend()
//   if (!backend->Init(opts, error)) ...
//   for (;;) { FrameEvents ev; backend->PollEvents(ev); Input::BeginFrame(); scene.Tick(dt);
//              backend->Render(scene); scene.EndFrame(); backend->EndFrame(); }
#pragma once

#include "platform/audio/AudioDevice.h"

#include <filesystem>
#include <memory>
#include <string>

class Scene;

struct BackendOptions {
    int width = 1080, height = 1920; // screen pixels (window: the default is chosen by the backend)
    bool sizeGiven = false;          // --size was passed
    bool fullscreen = false;
    std::filesystem::path inputScript; // headless: JSON-lines pointer events
};

struct FrameEvents {
    bool quit = false;        // window closed, or signal
    bool focusLost = false;   // window lost focus or went to the background this frame
    bool focusGained = false; // focused again, or back in the foreground (after a loss, or not)
    double awaySeconds = 0;   // scripted time away before the gain; the wall clock jumps by it
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    double submitMs = 0; // CPU time of the last frame's render submission
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(const BackendOptions& options, std::string& error) = 0;
    // Queues this frame's platform events into Input (the app then calls Input::BeginFrame).
    virtual void PollEvents(FrameEvents& out, double timeSinceStart) = 0;
    virtual void Render(Scene& scene) = 0;
    virtual void EndFrame() = 0; // present; pacing to the target frame rate
    virtual bool SaveScreenshot(const std::filesystem::path& png, std::string& error) = 0;
    virtual RenderStats LastRenderStats() const { return {}; }
    virtual bool HasWindow() const = 0;
    // The sound output for `mixer`. A backend without one (or a machine without sound) plays through
    // the silent device, which counts what played; the window backend opens SDL2's audio.
    virtual std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& /*mixer*/) {
        return std::make_unique<SilentAudioDevice>();
    }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlGlBackend(); // defined in sdl_gl/
