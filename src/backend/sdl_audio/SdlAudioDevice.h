// SdlAudioDevice: the mixer through SDL2's default audio output (desktop and browser builds alike).
// SDL's callback thread calls Mixer::Mix under the device lock; SDL converts the stereo float
// stream to whatever the hardware takes.
//
//   std::string why;
//   auto device = OpenSdlAudioDevice(Audio::GetMixer(), why);   // null, and why, without sound
#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>
#include <string>

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, std::string& error);
