// EngineState: the engine's process-wide state, put back as a fresh process has it. For a new start
// within one process: every test fixture, before and after its test.
//
//   EngineState::Reset();
//
// What it resets (the engine's globals; docs/ARCHITECTURE.md lists them with the game's):
//   Time      clock, frame count, time scale 1, fixed step 0.02 s, frame rate and vsync requests
//   Tweens    every tween and sequence killed without completing
//   Input     queued events, pointer, touches, keys; screen 1080×1920
//   Layers    the layer names ("Default" only) and the physics layer-collision matrix
//   Random    seeded with 1 (the app's default seed)
//   Haptics   pulse counts
//   PublisherSdk  not ready, no listeners, nothing sent, default ready delay (the journal stays open)
//   Audio     voices stopped, unmuted, master volume 1, play counts (sounds and the device stay)
// Left alone: the log (its counts run since start; tests compare before and after), open stores
// (their owners close them), registries that components join and leave themselves (cameras,
// canvases, graphics, particle systems) and caches that hold no behaviour (meshes, glyphs).
#pragma once

namespace EngineState {

void Reset();

} // namespace EngineState
