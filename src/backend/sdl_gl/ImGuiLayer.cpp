#include "backend/sdl_gl/ImGuiLayer.h"

#include "backend/sdl_gl/GlUtil.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugGui.h"

#include <algorithm>
#include <backends/imgui_impl_sdl.h>
#include <cfloat>
#include <cstdint>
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

// Draws ImGui's lists with GL ES 3. It sets the state it needs and leaves it for the next frame's
// passes to set again (the game's renderer sets all of its own each frame), so unlike ImGui's stock
// GL backend it reads no GL state back: in a browser each read waits for the GPU process.
class GuiDraw {
public:
    bool Init() {
        static const char* vertex = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
})";
        static const char* fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); })";
        std::string error;
        program_ = GlUtil::BuildProgram(vertex, fragment, error);
        if (!program_) {
            Log::Warning("Debug GUI: ", error);
            return false;
        }
        projection_ = glGetUniformLocation(program_, "uProjection");
        const GLint texture = glGetUniformLocation(program_, "uTexture");
        glUseProgram(program_);
        glUniform1i(texture, 0);
        glUseProgram(0);

        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        GlUtil::SetAttributes(sizeof(ImDrawVert),
                              {{GlLayout::Position, 2, offsetof(ImDrawVert, pos)},
                               {GlLayout::Uv, 2, offsetof(ImDrawVert, uv)},
                               {GlLayout::Color, 4, offsetof(ImDrawVert, col), GL_UNSIGNED_BYTE}});
        glBindVertexArray(0);

        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        glGenTextures(1, &font_);
        glBindTexture(GL_TEXTURE_2D, font_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));
        io.BackendRendererName = "jellyline_gles3";
        return true;
    }

    void Shutdown() {
        if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
        glDeleteTextures(1, &font_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
        font_ = vbo_ = ebo_ = vao_ = program_ = 0;
    }

    void Draw(const ImDrawData* d) {
        const ImVec2 scale = d->FramebufferScale;
        const int fbW = static_cast<int>(d->DisplaySize.x * scale.x);
        const int fbH = static_cast<int>(d->DisplaySize.y * scale.y);
        if (fbW <= 0 || fbH <= 0 || d->TotalIdxCount == 0) return;

        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, fbW, fbH);

        const float l = d->DisplayPos.x, r = l + d->DisplaySize.x;
        const float t = d->DisplayPos.y, b = t + d->DisplaySize.y;
        const float ortho[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                 0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                 0,           1};
        glUseProgram(program_);
        glUniformMatrix4fv(projection_, 1, GL_FALSE, ortho);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glActiveTexture(GL_TEXTURE0);
        constexpr GLenum IndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

        for (int n = 0; n < d->CmdListsCount; ++n) {
            const ImDrawList* list = d->CmdLists[n];
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                         list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback) continue; // the game's widgets register none
                const float x0 = (cmd.ClipRect.x - l) * scale.x, y0 = (cmd.ClipRect.y - t) * scale.y;
                const float x1 = (cmd.ClipRect.z - l) * scale.x, y1 = (cmd.ClipRect.w - t) * scale.y;
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbH - y1), static_cast<GLsizei>(x1 - x0),
                          static_cast<GLsizei>(y1 - y0));
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
                glDrawElements(
                    GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), IndexType,
                    reinterpret_cast<const void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, font_ = 0;
    GLint projection_ = -1;
};

GuiDraw gDraw;

} // namespace

bool ImGuiLayer::Init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().FrameRounding = 6.f;
    ImGui::GetStyle().WindowRounding = 6.f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !gDraw.Init()) {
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
    gDraw.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = inFrame_ = false;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiLayer::BeginFrame() {
    if (!ready_ || inFrame_) return;
    ImGui_ImplSDL2_NewFrame();
    // Two frames within one clock tick (a browser under virtual time) would give a zero step.
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::max(io.DeltaTime, 1e-4f);
    if (columnWidth_ > 0) { // the game's column: its own display, the pointer in its space
        io.DisplaySize.x = columnWidth_;
        if (io.MousePos.x > -FLT_MAX / 2) io.MousePos.x -= columnLeft_;
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::Render() {
    if (!ready_ || !inFrame_) return;
    ImGui::Render();
    gDraw.Draw(ImGui::GetDrawData());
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
