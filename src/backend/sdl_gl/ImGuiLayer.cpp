/*
 * Runs ImGui's frame on demand and draws its output with a small GL pass. A widget call enters
 * through the DebugGui implementation, whose Use starts the ImGui frame if the game frame is open
 * and none has started; Render or EndFrame then closes it, and Finished decides whether the next
 * one starts at once or waits for a widget. Events that ImGui would latch are held until that is
 * known. The widget implementation and the drawing pass are single file-wide objects that Init
 * connects and Shutdown disconnects, so one layer can be active at a time.
 */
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

// ImGui's C string parameters need a terminating zero, which a string_view does not promise.
std::string Str(std::string_view s) {
    return std::string(s);
}

// Absolute widgets live in small borderless windows of their own, so the pointer counts as over
// the GUI only on the widgets themselves, not over the whole screen.
// Every widget first makes sure ImGui's frame has started (ImGuiLayer::Use).
class ImGuiDebugGui : public DebugGui::Impl {
public:
    ImGuiLayer* layer = nullptr;

    glm::vec2 ScreenSize() override {
        glm::vec2 s;
        layer->DisplaySize(s.x, s.y);
        return s;
    }
    bool WantsPointer() override { return ImGui::GetIO().WantCaptureMouse; }

    bool Button(const DebugGui::Rect& r, std::string_view label) override {
        if (!layer->Use()) return false;
        // The window's identity is the label plus the position cut to whole units, so equal labels
        // in different places stay apart: "Play" at (10.5, 20) gives "##btn_Play_10_20". A button
        // that moves to another whole unit becomes a new window to ImGui.
        const std::string id = "##btn_" + Str(label) + "_" + std::to_string(static_cast<int>(r.x)) + "_" +
                               std::to_string(static_cast<int>(r.y));
        ImGui::SetNextWindowPos({r.x, r.y});
        ImGui::SetNextWindowSize({r.width, r.height});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
        // ImGui's default minimum window size would enlarge a smaller button's window, which would
        // then catch the pointer beyond the button.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1, 1});
        bool clicked = false;
        if (ImGui::Begin(id.c_str(), nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing))
            clicked = ImGui::Button((Str(label) + "##b").c_str(), {r.width, r.height});
        // ImGui needs End after each Begin, even one that returned false, and the pop must match
        // the three pushes above.
        ImGui::End();
        ImGui::PopStyleVar(3);
        return clicked;
    }

    void Box(const DebugGui::Rect& r, std::string_view title) override {
        if (!layer->Use()) return;
        // The background list is drawn behind all ImGui windows and belongs to none, so a box
        // never captures the pointer.
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(20, 22, 30, 200), 4.f);
        dl->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(255, 255, 255, 60), 4.f);
        const std::string t = Str(title);
        const ImVec2 size = ImGui::CalcTextSize(t.c_str());
        dl->AddText({r.x + (r.width - size.x) * 0.5f, r.y + 3}, IM_COL32_WHITE, t.c_str());
    }

    void Label(const DebugGui::Rect& r, std::string_view text, bool centered) override {
        if (!layer->Use()) return;
        const std::string t = Str(text);
        const ImVec2 size = ImGui::CalcTextSize(t.c_str());
        // Centred text wider than the rectangle starts left of it: 140 units of text in 100 begins
        // 20 before the edge. The clip rectangle below then trims both sides evenly.
        float x = centered ? r.x + (r.width - size.x) * 0.5f : r.x;
        float y = r.y + (r.height - size.y) * 0.5f;
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->PushClipRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, true);
        dl->AddText({x, y}, IM_COL32_WHITE, t.c_str());
        dl->PopClipRect();
    }

    bool BeginWindow(std::string_view title, const DebugGui::Rect& initial, bool* open) override {
        if (!layer->Use()) return false;
        // Position and size apply only the first time ImGui meets this title, so later frames keep
        // what the user dragged. The title is also the window's identity: changing it makes a new
        // window.
        ImGui::SetNextWindowPos({initial.x, initial.y}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({initial.width, initial.height}, ImGuiCond_FirstUseEver);
        return ImGui::Begin(Str(title).c_str(), open, ImGuiWindowFlags_NoSavedSettings);
    }
    void EndWindow() override {
        if (layer->Running()) ImGui::End(); // else its BeginWindow came outside a frame too
    }
    void Text(std::string_view text, const glm::vec4& color) override {
        if (!layer->Use()) return;
        ImGui::PushStyleColor(ImGuiCol_Text, ToIm(color));
        // Takes the text as a range without formatting, so a percent sign is literal and no
        // terminating zero is needed.
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
    }
    bool LayoutButton(std::string_view label) override {
        return layer->Use() && ImGui::Button(Str(label).c_str());
    }
    bool Checkbox(std::string_view label, bool* value) override {
        return layer->Use() && ImGui::Checkbox(Str(label).c_str(), value);
    }
    void SameLine() override {
        if (layer->Use()) ImGui::SameLine();
    }
    void Separator() override {
        if (layer->Use()) ImGui::Separator();
    }
    void BeginScrollRegion(std::string_view id) override {
        if (!layer->Use()) return;
        ImGui::BeginChild(Str(id).c_str(), {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
        // Measured before this frame's content is added: with a maximum of 200, a scroll of 199.5
        // counts as at the bottom and 150 does not. A reader who scrolled up is thus not pulled
        // down by new lines.
        stick_ = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.f;
    }
    void EndScrollRegion() override {
        if (!layer->Running()) return;
        // Must follow the content and precede EndChild, since it scrolls to the current cursor
        // position, by now the end of the region.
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
        // The input locations are written out as numbers and must equal GlLayout's Position, Uv
        // and Color, which the attribute setup below uses.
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
        // The vertex array keeps the index buffer binding but not the GL_ARRAY_BUFFER one, which
        // is why Draw binds only the vertex buffer again.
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
        // ImGui hands this id back through each command's GetTexID, where Draw turns it into the
        // texture name again.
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
        // Leaves before touching any GL state. Sizes above zero also keep the projection below
        // from dividing by zero.
        if (fbW <= 0 || fbH <= 0 || d->TotalIdxCount == 0) return;

        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Colour blends by source alpha, but alpha itself adds up as coverage: 0.5 over an empty
        // target leaves 0.5, where the colour factors would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, fbW, fbH);

        const float l = d->DisplayPos.x, r = l + d->DisplaySize.x;
        const float t = d->DisplayPos.y, b = t + d->DisplaySize.y;
        // Column by column, maps ImGui's top-down units to clip space. For an 800 by 600 display
        // at the origin, x 0 and 800 become -1 and 1, while y 0 becomes 1 and y 600 becomes -1.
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
                // GL counts the scissor from the bottom, ImGui from the top: a clip from y 20 to
                // 100 in a 600-high target starts at 600 - 100 = 500 and is 80 high.
                glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbH - y1), static_cast<GLsizei>(x1 - x0),
                          static_cast<GLsizei>(y1 - y0));
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
                // IdxOffset counts indices, so it is scaled to bytes. Vertex offsets are not
                // announced as supported, so ImGui keeps them zero and the base needs no
                // adjusting.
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
    // Reached only when both the SDL side and the drawing pass started. Until ready_ is set,
    // BeginFrame opens no frame, so Use refuses every widget.
    window_ = window;
    ready_ = true;
    eager_ = true;
    gGui.layer = this;
    DebugGui::SetImpl(&gGui);
    return true;
}

void ImGuiLayer::Shutdown() {
    if (!ready_) return;
    if (inFrame_) ImGui::EndFrame();
    // Detached first, so no widget call can reach a layer being taken down. The drawing pass and
    // the SDL side go next, while ImGui's context still exists.
    DebugGui::SetImpl(nullptr);
    gGui.layer = nullptr;
    gDraw.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = inFrame_ = open_ = false;
    held_.clear();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (!ready_) return;
    // ImGui's SDL side latches a press until its next frame and adds up wheel and text: kept for this
    // frame's ImGui frame, if it comes, so that a press in a frame without one never clicks later.
    const bool latched = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL || e.type == SDL_TEXTINPUT;
    // When eager_ is set, BeginFrame will start ImGui's frame anyway, so nothing needs holding.
    // Motion, releases and keys go straight through in either case.
    if (latched && !eager_)
        held_.push_back(e);
    else
        ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiLayer::BeginFrame() {
    if (!ready_ || inFrame_) return;
    open_ = true;
    used_ = false;
    if (eager_) StartFrame();
}

bool ImGuiLayer::Use() {
    if (!open_) return false;
    used_ = true;
    if (!inFrame_) StartFrame();
    return true;
}

void ImGuiLayer::StartFrame() {
    ImGuiIO& io = ImGui::GetIO();
    if (!eager_) {
        // A button down since a frame without ImGui's was pressed then, over no widget (none was
        // shown, nor wanted the pointer): held, not a click now, as ImGui would have seen it.
        const Uint32 down = SDL_GetMouseState(nullptr, nullptr);
        const int sdlButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}; // ImGui's order
        for (int i = 0; i < 3; ++i) {
            const bool pressedNow = std::any_of(held_.begin(), held_.end(), [&](const SDL_Event& e) {
                return e.type == SDL_MOUSEBUTTONDOWN && e.button.button == sdlButtons[i];
            });
            if (pressedNow) continue;
            io.MouseDownOwned[i] = false;
            // ImGui reports a click when a button is down with a negative duration. Zero makes
            // NewFrame treat it as already held.
            if ((down & SDL_BUTTON(sdlButtons[i])) && io.MouseDownDuration[i] < 0)
                io.MouseDownDuration[i] = 0;
        }
        // Replayed in arrival order before the SDL side's NewFrame, which turns latched presses
        // into this frame's button state.
        for (const SDL_Event& e : held_)
            ImGui_ImplSDL2_ProcessEvent(&e);
        held_.clear();
    }
    ImGui_ImplSDL2_NewFrame();
    // Two frames within one clock tick (a browser under virtual time) would give a zero step.
    io.DeltaTime = std::max(io.DeltaTime, 1e-4f);
    // Must come after the SDL side has set the window's full size. With a column 400 wide at 200,
    // a pointer at 350 becomes 150; the test leaves ImGui's "no pointer" value of -FLT_MAX alone.
    if (columnWidth_ > 0) { // the game's column: its own display, the pointer in its space
        io.DisplaySize.x = columnWidth_;
        if (io.MousePos.x > -FLT_MAX / 2) io.MousePos.x -= columnLeft_;
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::Finished() {
    const ImGuiIO& io = ImGui::GetIO();
    // Judged only if ImGui's frame ran, and before inFrame_ is cleared. A frame that never started
    // leaves eager_ as it was, so idle frames stay idle until a widget calls Use.
    if (inFrame_) eager_ = used_ || io.WantCaptureMouse || io.WantCaptureKeyboard || io.WantTextInput;
    inFrame_ = open_ = false;
    held_.clear();
}

void ImGuiLayer::Render() {
    if (!ready_) return;
    if (inFrame_) {
        ImGui::Render();
        gDraw.Draw(ImGui::GetDrawData());
    }
    Finished();
}

void ImGuiLayer::EndFrame() {
    // Render closes the game frame too, so calling this after it does nothing.
    if (!ready_ || !open_) return;
    if (inFrame_) ImGui::EndFrame();
    Finished();
}

void ImGuiLayer::DisplaySize(float& width, float& height) const {
    if (inFrame_ || !ready_) {
        const ImVec2 s = ready_ ? ImGui::GetIO().DisplaySize : ImVec2(0, 0);
        width = s.x, height = s.y;
        return;
    }
    // Must agree with what StartFrame will set, so that a layout computed before the first widget
    // still fits once ImGui's frame runs.
    int w = 0, h = 0; // as ImGui's SDL side sets it
    SDL_GetWindowSize(window_, &w, &h);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) w = h = 0;
    width = columnWidth_ > 0 ? columnWidth_ : static_cast<float>(w);
    height = static_cast<float>(h);
}

bool ImGuiLayer::WantsMouse() const {
    // ready_ comes first because GetIO needs a live context. The answer dates from ImGui's latest
    // frame, which may be an earlier game frame.
    return ready_ && ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() const {
    return ready_ && ImGui::GetIO().WantCaptureKeyboard;
}
