#include "backend/sdl_gl/ImGuiLayer.h"

#include "backend/sdl_gl/GlUtil.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugGui.h"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <string>

namespace {

ImVec4 ToIm(const glm::vec4& c) {
    return {c.r, c.g, c.b, c.a};
}

std::string Str(std::string_view s) {
    return std::string(s);
}

// Absolute widgets live in small borderless windows of their own, so the pointer counts as over
// the GUI only on the widgets themselves, not over the whole screen.
class ImGuiDebugGui : public DebugGui::Impl {
public:
    glm::vec2 ScreenSize() override {
        ImVec2 s = ImGui::GetIO().DisplaySize;
        return {s.x, s.y};
    }
    bool WantsPointer() override { return ImGui::GetIO().WantCaptureMouse; }

    bool Button(const DebugGui::Rect& r, std::string_view label) override {
        const std::string id = "##btn_" + Str(label) + "_" + std::to_string(static_cast<int>(r.x)) + "_" +
                               std::to_string(static_cast<int>(r.y));
        ImGui::SetNextWindowPos({r.x, r.y});
        ImGui::SetNextWindowSize({r.width, r.height});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1, 1});
        bool clicked = false;
        if (ImGui::Begin(id.c_str(), nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing))
            clicked = ImGui::Button((Str(label) + "##b").c_str(), {r.width, r.height});
        ImGui::End();
        ImGui::PopStyleVar(3);
        return clicked;
    }

    void Box(const DebugGui::Rect& r, std::string_view title) override {
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(20, 22, 30, 200), 4.f);
        dl->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(255, 255, 255, 60), 4.f);
        const std::string t = Str(title);
        const ImVec2 size = ImGui::CalcTextSize(t.c_str());
        dl->AddText({r.x + (r.width - size.x) * 0.5f, r.y + 3}, IM_COL32_WHITE, t.c_str());
    }

    void Label(const DebugGui::Rect& r, std::string_view text, bool centered) override {
        const std::string t = Str(text);
        const ImVec2 size = ImGui::CalcTextSize(t.c_str());
        float x = centered ? r.x + (r.width - size.x) * 0.5f : r.x;
        float y = r.y + (r.height - size.y) * 0.5f;
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->PushClipRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, true);
        dl->AddText({x, y}, IM_COL32_WHITE, t.c_str());
        dl->PopClipRect();
    }

    bool BeginWindow(std::string_view title, const DebugGui::Rect& initial, bool* open) override {
        ImGui::SetNextWindowPos({initial.x, initial.y}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({initial.width, initial.height}, ImGuiCond_FirstUseEver);
        return ImGui::Begin(Str(title).c_str(), open, ImGuiWindowFlags_NoSavedSettings);
    }
    void EndWindow() override { ImGui::End(); }
    void Text(std::string_view text, const glm::vec4& color) override {
        ImGui::PushStyleColor(ImGuiCol_Text, ToIm(color));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
    }
    bool LayoutButton(std::string_view label) override { return ImGui::Button(Str(label).c_str()); }
    bool Checkbox(std::string_view label, bool* value) override {
        return ImGui::Checkbox(Str(label).c_str(), value);
    }
    void SameLine() override { ImGui::SameLine(); }
    void Separator() override { ImGui::Separator(); }
    void BeginScrollRegion(std::string_view id) override {
        ImGui::BeginChild(Str(id).c_str(), {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
        stick_ = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.f;
    }
    void EndScrollRegion() override {
        if (stick_) ImGui::SetScrollHereY(1.f);
        ImGui::EndChild();
    }

private:
    bool stick_ = true;
};

ImGuiDebugGui gGui;

} // namespace

bool ImGuiLayer::Init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().FrameRounding = 6.f;
    ImGui::GetStyle().WindowRounding = 6.f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Log::Warning("Debug GUI: could not start; the developer menu is unavailable");
        ImGui::DestroyContext();
        return false;
    }
    GlUtil::DrainErrors();
    ready_ = true;
    DebugGui::SetImpl(&gGui);
    return true;
}

void ImGuiLayer::Shutdown() {
    if (!ready_) return;
    if (inFrame_) ImGui::EndFrame();
    DebugGui::SetImpl(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = inFrame_ = false;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiLayer::BeginFrame() {
    if (!ready_ || inFrame_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Two frames within one clock tick (a browser under virtual time) would give a zero step.
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::max(io.DeltaTime, 1e-4f);
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::Render() {
    if (!ready_ || !inFrame_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#ifndef __EMSCRIPTEN__
    // The desktop-GL calls it makes on an ES context are harmless no-ops. (Its WebGL build makes none,
    // and there each glGetError waits for the GPU process.)
    GlUtil::DrainErrors();
#endif
    inFrame_ = false;
}

void ImGuiLayer::EndFrame() {
    if (!ready_ || !inFrame_) return;
    ImGui::EndFrame();
    inFrame_ = false;
}

bool ImGuiLayer::WantsMouse() const {
    return ready_ && ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() const {
    return ready_ && ImGui::GetIO().WantCaptureKeyboard;
}
