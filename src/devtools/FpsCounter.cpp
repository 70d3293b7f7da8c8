/*
 * Counts frames and unscaled time, so slow motion does not distort the rate, and shows the last
 * result between updates.
 */
#include "devtools/FpsCounter.h"

#include "platform/core/Time.h"
#include "platform/debug/DebugGui.h"

#include <cstdio>

void FpsCounter::OnEnable() {
    elapsed_ = 0;
    frames_ = 0;
}

void FpsCounter::Update() {
    elapsed_ += Time::UnscaledDeltaTime();
    ++frames_;
    // The second test prevents a division by zero when interval is 0.
    if (elapsed_ >= interval && elapsed_ > 0) {
        fps_ = static_cast<float>(frames_) / elapsed_;
        elapsed_ = 0;
        frames_ = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "FPS %.0f", static_cast<double>(fps_));
    DebugGui::Label({10, 10, 120, 24}, text);
}
