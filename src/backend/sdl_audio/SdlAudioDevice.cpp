#include "backend/sdl_audio/SdlAudioDevice.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Latency of one buffer: 1024 frames at 48 kHz is about 21 ms.
constexpr int BufferFrames = 1024;

void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::Channels));
}

// Which drivers to try, in SDL's order: never the file-writing and null ones, and on Linux the
// hardware drivers only when the machine has sound devices (without them their libraries print a
// screenful while failing); sound servers are tried either way.
std::vector<std::string> Candidates() {
#ifdef __linux__
    const bool hardware = std::filesystem::exists("/dev/snd");
#else
    const bool hardware = true;
#endif
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy") continue;
        if (!hardware && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
        out.push_back(name);
    }
    return out;
}

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, bool subsystem) : id_(id), subsystem_(subsystem) {
        SDL_PauseAudioDevice(id_, 0);
    }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        if (subsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        else
            SDL_AudioQuit();
    }
    const char* Name() const override { return "sdl"; }
    void Lock() override { SDL_LockAudioDevice(id_); }
    void Unlock() override { SDL_UnlockAudioDevice(id_); }
#ifdef __EMSCRIPTEN__
    // A page's audio stays suspended until the player's first tap, and nothing pulls the mixer
    // meanwhile: its voices move on in time as they would aloud, so that plays before the tap are
    // neither refused for voices that never end nor all heard at once after it.
    void Advance(Mixer& mixer, float seconds) override {
        const bool running = EM_ASM_INT({
            var sdl = Module['SDL2'];
            return sdl && sdl.audioContext && sdl.audioContext.state == 'running' ? 1 : 0;
        });
        if (running || !(seconds > 0)) {
            carry_ = 0;
            return;
        }
        carry_ += static_cast<double>(seconds) * Mixer::SampleRate;
        const int frames = static_cast<int>(std::floor(carry_));
        carry_ -= frames;
        Lock();
        mixer.Skip(frames);
        Unlock();
    }
#endif

private:
    SDL_AudioDeviceID id_;
    bool subsystem_; // opened through SDL_InitSubSystem (a driver named in SDL_AUDIODRIVER)
#ifdef __EMSCRIPTEN__
    double carry_ = 0; // frames owed by earlier calls, below one
#endif
};

SDL_AudioDeviceID OpenDefault(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = Mixer::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::Channels;
    want.samples = BufferFrames;
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
#ifdef __EMSCRIPTEN__
    // SDL would make the page's context at the browser's rate (often 44.1 kHz) and resample the
    // mixer's output to it on the page's own thread, a share of every frame; at the mixer's rate the
    // browser converts it in its audio thread, where it must at all. Without the option SDL makes one.
    EM_ASM(
        {
            var sdl = Module['SDL2'] = Module['SDL2'] || {};
            var Context = window['AudioContext'] || window['webkitAudioContext'];
            if (sdl.audioContext || !Context) return;
            try {
                sdl.audioContext = new Context({sampleRate : $0});
                autoResumeAudioContext(sdl.audioContext);
            } catch (e) {
            }
        },
        Mixer::SampleRate);
#endif
    // No allowed changes: SDL converts our format to the hardware's.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, std::string& error) {
    if (SDL_getenv("SDL_AUDIODRIVER")) { // the user's choice, as SDL makes it
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        if (const SDL_AudioDeviceID id = OpenDefault(mixer))
            return std::make_unique<SdlAudioDevice>(id, true);
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    error = "no audio driver";
    for (const std::string& driver : Candidates()) {
        if (SDL_AudioInit(driver.c_str()) != 0) {
            error = driver + ": " + SDL_GetError();
            continue;
        }
        if (const SDL_AudioDeviceID id = OpenDefault(mixer))
            return std::make_unique<SdlAudioDevice>(id, false);
        error = driver + ": " + SDL_GetError();
        SDL_AudioQuit();
    }
    return nullptr;
}
