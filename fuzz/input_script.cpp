// Input scripts: any text parses or names its line; what parses is fed through Input frame by frame.
#include "backend/InputScript.h"
#include "platform/input/Input.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptEvent> events;
    std::string error;
    if (!ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "script", events,
                          error)) {
        if (error.rfind("script:", 0) != 0) __builtin_trap();
        return 0;
    }
    Input::Reset();
    size_t next = 0;
    for (int frame = 0; frame < 64 && next < events.size(); ++frame) {
        QueueScriptEvents(events, next, events[next].t);
        Input::BeginFrame();
        for (int i = 0; i < Input::TouchCount(); ++i)
            Input::GetTouch(i);
    }
    Input::Reset(); // events past the frame budget stay queued otherwise
    return 0;
}
