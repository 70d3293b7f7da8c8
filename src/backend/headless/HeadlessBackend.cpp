// The headless backend: no window, scripted input, nothing drawn.
#include "backend/Backend.h"
#include "backend/InputScript.h"
#include "platform/input/Input.h"

namespace {

// Replays a script through Input; without one the event list stays empty and polling queues
// nothing.
class HeadlessBackend final : public Backend {
public:
    bool Init(const BackendOptions& o, std::string& error) override {
        // The given width and height count only when `sizeGiven` is set.
        Input::SetScreenSize(o.sizeGiven ? o.width : 1080, o.sizeGiven ? o.height : 1920);
        if (!o.inputScript.empty() && !LoadInputScript(o.inputScript, events_, error)) return false;
        return true;
    }
    void PollEvents(FrameEvents& out, double time) override {
        const ScriptFocus focus = QueueScriptEvents(events_, next_, time);
        // Assigned even when no focus event was due, so a reused `out` carries no old flags;
        // `quit` is left untouched.
        out.focusLost = focus.lost;
        out.focusGained = focus.gained;
        out.awaySeconds = focus.away;
    }
    void Render(Scene&) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string& error) override {
        error = "screenshots need the window backend";
        return false;
    }
    bool HasWindow() const override { return false; }

private:
    std::vector<ScriptEvent> events_;
    // Index of the first event not yet queued; it only moves forward, so each event is delivered
    // once.
    size_t next_ = 0;
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}
