#include "backend/web/WebPage.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace {

std::function<bool()> gFrame;
std::function<void()> gOnHidden;
std::function<void()> gOnVisible;
std::function<std::string()> gReport;
Scene* gScene = nullptr;
std::string gText; // owns the text handed to the page until the next call
bool gStarted = false;

void RunOneFrame() {
    if (!gFrame()) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.jlStopped) Module.jlStopped(););
        return;
    }
    if (!gStarted) {
        gStarted = true;
        EM_ASM(if (Module.jlFirstFrame) Module.jlFirstFrame(););
    }
}

} // namespace

namespace WebPage {

void RunFrames(std::function<bool()> frame) {
    gFrame = std::move(frame);
    // fps 0: the browser's animation frame paces the loop. No simulated infinite loop: its unwind to
    // the browser is a JavaScript exception, which WebAssembly's own exception handling takes through
    // the caller's destructors.
    emscripten_set_main_loop(RunOneFrame, 0, false);
}

void SetHiddenHandler(std::function<void()> onHidden) {
    gOnHidden = std::move(onHidden);
}

void SetVisibleHandler(std::function<void()> onVisible) {
    gOnVisible = std::move(onVisible);
}

void SetReportSource(std::function<std::string()> report) {
    gReport = std::move(report);
}

void SetScene(Scene* scene) {
    gScene = scene;
}

std::string BrowserLanguage() {
    char language[64] = {};
    EM_ASM(
        {
            var l = (typeof navigator == "object" && navigator.language) || "";
            stringToUTF8(l, $0, $1);
        },
        language, static_cast<int>(sizeof language));
    return language;
}

} // namespace WebPage

namespace {
const char* Print(glm::vec2 screen) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f,%.1f", screen.x, screen.y);
    gText = buffer;
    return gText.c_str();
}
} // namespace

// Called by the page (pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void JlPageHidden() {
    if (gOnHidden) gOnHidden();
}

EMSCRIPTEN_KEEPALIVE void JlPageVisible() {
    if (gOnVisible) gOnVisible();
}

EMSCRIPTEN_KEEPALIVE const char* JlReportJson() {
    gText = gReport ? gReport() : std::string("{}");
    return gText.c_str();
}

// "x,y" in screen pixels (origin bottom left) of the object at `path` — the centre of its collider,
// else its position — moved by the world offset (dx, dy, dz); an interface object gives the centre
// of its rectangle (no offset). "" when there is no such active object or no camera.
EMSCRIPTEN_KEEPALIVE const char* JlScreenPointOf(const char* path, float dx, float dy, float dz) {
    gText.clear();
    Camera* camera = Camera::Main();
    if (!gScene || !camera || !path) return gText.c_str();
    std::string_view rest(path);
    size_t cut = rest.find('/');
    GameObject* go = gScene->Find(rest.substr(0, cut));
    while (go && cut != std::string_view::npos) {
        rest.remove_prefix(cut + 1);
        cut = rest.find('/');
        Transform* child = go->transform().Find(rest.substr(0, cut));
        go = child ? child->gameObject() : nullptr;
    }
    if (!go) return gText.c_str();
    glm::vec2 corners[4];
    if (const auto* rect = go->GetComponent<RectTransform>()) {
        rect->GetScreenCorners(corners);
        return Print((corners[0] + corners[2]) * 0.5f);
    }
    const Collider* collider = go->GetComponent<Collider>();
    const glm::vec3 world = collider ? collider->GetBounds().center : go->transform().Position();
    return Print(glm::vec2(camera->WorldToScreenPoint(world + glm::vec3(dx, dy, dz))));
}

} // extern "C"
