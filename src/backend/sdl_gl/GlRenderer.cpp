/*
 * Draws one RenderFrame per call to Draw into an offscreen target, which Present then copies to
 * the window and ReadPixels reads back. Init builds the shader programs and the vertex arrays
 * first. Draw uploads the frame's streams once, renders the shadow map, then runs the passes in a
 * fixed order, because later passes rely on depth contents, bound programs and GL state left by
 * earlier ones. Caches of the material key, the winding and the instance pointers skip redundant
 * GL calls, so code that changes such state directly must also reset or update its cache.
 */
#include "backend/sdl_gl/GlRenderer.h"

#include "backend/sdl_gl/Screenshot.h"
#include "backend/sdl_gl/Shaders.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// SetStencil deals with Disabled before calling this, so the default branch stands for the
// comparison that lets everything pass.
GLenum ToGl(StencilCompare c) {
    switch (c) {
    case StencilCompare::Never:
        return GL_NEVER;
    case StencilCompare::Less:
        return GL_LESS;
    case StencilCompare::Equal:
        return GL_EQUAL;
    case StencilCompare::LessEqual:
        return GL_LEQUAL;
    case StencilCompare::Greater:
        return GL_GREATER;
    case StencilCompare::NotEqual:
        return GL_NOTEQUAL;
    case StencilCompare::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Once a buffer is bound, GL reads its pointer parameters as byte offsets into that buffer, hence
// the cast from a number.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Gives -1 for a uniform the linked program does not have. GL ignores writes to location -1, so a
// uniform dropped by the shader compiler needs no special case at the places that set it.
GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

void Uniform3(GLint loc, const glm::vec3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}

} // namespace

// Only a shader program that fails to build makes this return false; GL errors raised during the
// rest of the set-up are logged and the renderer carries on. Programs built before such a failure
// stay in their members, where Release finds and deletes them.
bool GlRenderer::Init(std::string& error) {
    if (!BuildPrograms(error)) return false;
    CreateStreams();
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceVbo_);
    // BindQuadTextures binds this single white texel where a command has no image or no glyph
    // atlas. Texture 0 would not do, as sampling it gives black.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // EnsureTarget takes its sample count from this limit, so it has to be read before the first
    // Draw.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    if (GLenum e = GlUtil::DrainErrors(); e != GL_NO_ERROR)
        Log::Warning("Renderer: GL error ", e, " during set-up");
    return true;
}

// Links the five programs and looks up their uniform locations once, so the passes never search by
// name while drawing.
bool GlRenderer::BuildPrograms(std::string& error) {
    mesh_.id = GlUtil::BuildProgram(Shaders::MeshVertex, Shaders::MeshFragment, error);
    if (!mesh_.id) return false;
    const GLuint m = mesh_.id;
    mesh_.viewProj = U(m, "uViewProj");
    mesh_.lightViewProj = U(m, "uLightViewProj");
    mesh_.normalBias = U(m, "uNormalBias");
    mesh_.lightDir = U(m, "uLightDir");
    mesh_.lightColor = U(m, "uLightColor");
    mesh_.shadowStrength = U(m, "uShadowStrength");
    mesh_.shadows = U(m, "uShadows");
    mesh_.shadowMap = U(m, "uShadowMap");
    mesh_.shadowTexel = U(m, "uShadowTexel");
    mesh_.ambientSky = U(m, "uAmbientSky");
    mesh_.ambientGround = U(m, "uAmbientGround");
    mesh_.cameraPos = U(m, "uCameraPos");
    mesh_.fog = U(m, "uFog");
    mesh_.fogColor = U(m, "uFogColor");
    mesh_.texture = U(m, "uTexture");
    mesh_.blend = U(m, "uBlend");

    shadowProg_ = GlUtil::BuildProgram(Shaders::ShadowVertex, Shaders::ShadowFragment, error);
    // Each program is built only if the one before it succeeded. One failure therefore leaves all
    // later ids at 0, and the single test of quadProg_ below covers all four programs while error
    // is not overwritten by a later build.
    skyProg_ = shadowProg_ ? GlUtil::BuildProgram(Shaders::SkyVertex, Shaders::SkyFragment, error) : 0;
    lineProg_ = skyProg_ ? GlUtil::BuildProgram(Shaders::LineVertex, Shaders::LineFragment, error) : 0;
    quadProg_ = lineProg_ ? GlUtil::BuildProgram(Shaders::QuadVertex, Shaders::QuadFragment, error) : 0;
    if (!quadProg_) return false;
    shadowViewProj_ = U(shadowProg_, "uLightViewProj");
    skyInvViewProj_ = U(skyProg_, "uInvViewProj");
    skyCamera_ = U(skyProg_, "uCameraPos");
    skyTop_ = U(skyProg_, "uTop");
    skyHorizon_ = U(skyProg_, "uHorizon");
    skyBottom_ = U(skyProg_, "uBottom");
    skySun_ = U(skyProg_, "uSunDir");
    skySunColor_ = U(skyProg_, "uSunColor");
    lineViewProj_ = U(lineProg_, "uViewProj");
    lineBlend_ = U(lineProg_, "uBlend");
    quadMatrix_ = U(quadProg_, "uMatrix");
    quadTexture_ = U(quadProg_, "uTexture");
    quadAdditive_ = U(quadProg_, "uAdditive");
    quadAlphaClip_ = U(quadProg_, "uAlphaClip");
    quadGlyphs_ = U(quadProg_, "uGlyphs");
    return true;
}

// Sets up one vertex array per stream. The attribute layout is recorded here once; Upload later
// refills the same buffer names, so the recorded pointers stay valid from frame to frame.
void GlRenderer::CreateStreams() {
    // Leaves the vertex array and its vertex buffer bound on purpose: the SetAttributes call after
    // each make describes whatever is bound at that moment. The index buffer binding is stored in
    // the vertex array itself.
    auto make = [](Stream& s) {
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    };
    using GlUtil::SetAttributes;
    namespace L = GlLayout;
    // Dynamic meshes: world-space vertices; the instance attributes stay constant (identity).
    make(dynamic_);
    SetAttributes(sizeof(DynamicVertex), {{L::Position, 3, offsetof(DynamicVertex, position)},
                                          {L::Normal, 3, offsetof(DynamicVertex, normal)},
                                          {L::Uv, 2, offsetof(DynamicVertex, uv)},
                                          {L::Color, 4, offsetof(DynamicVertex, color)},
                                          {L::VertexEmission, 4, offsetof(DynamicVertex, emission)}});
    make(lines_);
    SetAttributes(sizeof(LineVertex), {{L::Position, 3, offsetof(LineVertex, position)},
                                       {L::Color, 4, offsetof(LineVertex, color)}});
    // World quads and UI vertices carry their source field in the Normal slot, since both are
    // drawn with the quad program. Changing that slot means changing the quad vertex shader and
    // both layouts together.
    make(world_);
    SetAttributes(sizeof(WorldVertex), {{L::Position, 3, offsetof(WorldVertex, position)},
                                        {L::Normal, 3, offsetof(WorldVertex, source)},
                                        {L::Uv, 2, offsetof(WorldVertex, uv)},
                                        {L::Color, 4, offsetof(WorldVertex, color)}});
    make(ui_);
    SetAttributes(sizeof(Vertex2D), {{L::Position, 2, offsetof(Vertex2D, position)},
                                     {L::Normal, 3, offsetof(Vertex2D, source)},
                                     {L::Uv, 2, offsetof(Vertex2D, uv)},
                                     {L::Color, 4, offsetof(Vertex2D, color)}});
    glBindVertexArray(0);
}

// Creates the depth texture and framebuffer on first use, and afterwards only reallocates the
// storage when the requested size changes. The names stay the same, so OpaquePass can bind
// shadowTex_ without caring about a resize.
void GlRenderer::EnsureShadowMap(int size) {
    if (shadowTex_ && shadowSize_ == size) return;
    if (!shadowTex_) {
        glGenTextures(1, &shadowTex_);
        glGenFramebuffers(1, &shadowFbo_);
    }
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the sampler return the result of a depth comparison instead of the stored depth: 1
    // where the reference is at or nearer than the stored value, else 0. With a reference of 0.4
    // against a stored 0.5 the point counts as lit. Under linear filtering the results of
    // neighbouring texels may be blended, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth only, so colour output and colour reads are switched off for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("Renderer: the shadow map framebuffer is incomplete; shadows may be missing");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Rebuilds the whole offscreen target when the size changes and returns at once otherwise, so Draw
// can call it every frame. The old contents are lost on a rebuild.
void GlRenderer::EnsureTarget(int width, int height) {
    if (drawFbo_ && width == targetW_ && height == targetH_) return;
    ReleaseTarget();
    targetW_ = width;
    targetH_ = height;
    // Four samples at most, and fewer if the device offers fewer: a limit of 8 gives 4, a limit of
    // 2 gives 2, and 0 takes the single-sampled branch below.
    samples_ = std::min(4, maxSamples_);
    // The resolved colour: what the window shows and screenshots read.
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    // Drawing goes to a multisampled twin when the device has one, else to the resolved target.
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    if (samples_ > 0) {
        glGenFramebuffers(1, &drawFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        // All attachments of a framebuffer need the same sample count, so depth and stencil get
        // the multisampled storage too.
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // Both names now mean the same framebuffer. Present skips its resolve step on seeing this,
        // and ReleaseTarget avoids deleting the name twice.
        drawFbo_ = resolveFbo_;
    }
    // Attaches to whichever framebuffer was bound last: the multisampled one in the first branch,
    // the resolved one in the second. In both cases that is drawFbo_.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the frame target (", width, "x", height, ", ", samples_,
                   " samples) is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The new buffers hold no picture yet, so ReadPixels has to refuse until the next Present.
    presented_ = false;
}

// Frees the target and zeroes its names and size, which makes a repeated call harmless and forces
// EnsureTarget to rebuild.
void GlRenderer::ReleaseTarget() {
    // Without multisampling drawFbo_ is only a second name for resolveFbo_, which the next line
    // deletes.
    if (drawFbo_ && drawFbo_ != resolveFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    for (GLuint* rb : {&msColor_, &depthStencil_, &resolveColor_})
        if (*rb) glDeleteRenderbuffers(1, rb);
    drawFbo_ = resolveFbo_ = msColor_ = depthStencil_ = resolveColor_ = 0;
    targetW_ = targetH_ = 0;
}

// Copies the last drawn frame to the window in up to two blits: multisampled to resolved, then
// resolved to the default framebuffer. Does nothing before the first Draw, when there is no
// target.
void GlRenderer::Present() {
    if (!drawFbo_) return;
    if (drawFbo_ != resolveFbo_) { // resolve the samples (same size and format: always allowed)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // With an offset the picture no longer starts at the window's left edge, so the whole window
    // is cleared first and the strips beside the picture do not show old contents.
    if (presentLeft_ > 0) {
        glClearColor(bands_[0], bands_[1], bands_[2], 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Copies without scaling: a target 600 wide with an offset of 200 lands on columns 200 to 800
    // of the window.
    glBlitFramebuffer(0, 0, targetW_, targetH_, presentLeft_, 0, presentLeft_ + targetW_, targetH_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    presented_ = true;
}

// Reads the resolved colour, not the framebuffer being drawn to. With multisampling a new frame
// reaches it only in Present, so a call between Draw and Present returns the frame presented
// before.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
    if (!presented_) {
        error = "screenshot: no frame has been rendered yet";
        return false;
    }
    width = targetW_;
    height = targetH_;
    return Screenshot::ReadPixels(resolveFbo_, width, height, rgba, error);
}

// Has to run while the GL context is still current, since each delete is a GL call. The names are
// zeroed afterwards, and GL ignores deletes of name 0.
void GlRenderer::Release() {
    ReleaseTarget();
    meshes_.Release();
    textures_.Release();
    for (Stream* s : {&dynamic_, &lines_, &world_, &ui_}) {
        glDeleteVertexArrays(1, &s->vao);
        glDeleteBuffers(1, &s->vbo);
        glDeleteBuffers(1, &s->ibo);
        *s = {};
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTex_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    for (GLuint p : {mesh_.id, shadowProg_, skyProg_, lineProg_, quadProg_})
        if (p) glDeleteProgram(p);
    mesh_ = {};
    shadowProg_ = skyProg_ = lineProg_ = quadProg_ = 0;
    skyVao_ = instanceVbo_ = whiteTex_ = shadowTex_ = shadowFbo_ = 0;
}

// Replaces the contents of one stream's two buffers. Leaves them alone when there are no vertices,
// so the old data stays in place and the passes must have no commands for that stream.
void GlRenderer::Upload(Stream& s, const void* vertices, size_t vertexBytes, const void* indices,
                        size_t indexBytes) {
    if (vertexBytes == 0) return;
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // Orphan and refill: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    // The index buffer binding belongs to the bound vertex array, so this must come after s.vao is
    // bound; otherwise it would alter the array of some other mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// Re-points only what moved: in a steady scene most batches start where they did last frame.
void GlRenderer::PointInstances(GlMesh& gl, size_t firstInstance, bool modelOnly) {
    // WebGL refuses a draw while any enabled attribute has no buffer, used or not: the first pointing
    // sets them all.
    const bool model = gl.modelAt != firstInstance,
               rest = gl.restAt == SIZE_MAX || (!modelOnly && gl.restAt != firstInstance);
    // GL ES 3 has no draw call with a first-instance parameter, so a batch selects its instances
    // by moving the attribute pointers. For example, a mesh whose shadow batch starts at 40 and
    // whose opaque batch starts at 0 moves only its matrix pointers back and forth; the other
    // attributes stay at 0. The caller must have bound the mesh's vertex array, which is where the
    // pointers are recorded.
    if (!model && !rest) return;
    // Each pointer call captures the buffer bound here. The pointers outlive the frame because
    // Draw refills instanceVbo_ under the same name.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = firstInstance * sizeof(InstanceData);
    if (model) {
        // A matrix attribute takes four consecutive slots, one per column of 16 bytes. This needs
        // the model matrix to be the first member of InstanceData.
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(GlLayout::Model0 + k, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 16 * k));
        gl.modelAt = firstInstance;
    }
    if (!rest) return;
    glVertexAttribPointer(GlLayout::InstColor, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(GlLayout::InstEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, emission)));
    glVertexAttribPointer(GlLayout::InstTexST, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, texST)));
    glVertexAttribPointer(GlLayout::InstParams, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, params)));
    gl.restAt = firstInstance;
}

// Skips the GL call when the winding is already set. frontFace_ must match the real GL state, so
// Draw sets both together at the start of a frame.
void GlRenderer::SetFrontFace(GLenum face) {
    if (face == frontFace_) return;
    glFrontFace(face);
    frontFace_ = face;
}

// Supplies the per-instance inputs for dynamic meshes, whose vertex array has no instance arrays
// enabled, so the shader reads these constants instead. The vertices are already in world space,
// hence the identity matrix, with white colour and no emission.
void GlRenderer::SetIdentityInstance(const glm::vec4& texST, const glm::vec4& params) {
    glVertexAttrib4f(GlLayout::Model0 + 0, 1, 0, 0, 0);
    glVertexAttrib4f(GlLayout::Model0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(GlLayout::Model0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(GlLayout::Model0 + 3, 0, 0, 0, 1);
    glVertexAttrib4f(GlLayout::InstColor, 1, 1, 1, 1);
    glVertexAttrib4f(GlLayout::InstEmission, 0, 0, 0, 0);
    glVertexAttrib4fv(GlLayout::InstTexST, glm::value_ptr(texST));
    glVertexAttrib4fv(GlLayout::InstParams, glm::value_ptr(params));
}

// One blend function serves all modes but Opaque. Over a background of 0.5, a premultiplied colour
// of 0.2 with alpha 0.25 gives 0.2 + 0.5 * 0.75 = 0.575, while the same colour with alpha 0 simply
// adds up to 0.7.
void GlRenderer::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied; additive writes alpha 0
}

// Turns the test off for Disabled, in which case ref and passOp have no effect.
void GlRenderer::SetStencil(StencilCompare compare, uint8_t ref, GLenum passOp) {
    if (compare == StencilCompare::Disabled) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // GL puts the reference on the left of the comparison: Less with a ref of 1 passes where the
    // stored value is 2 or more.
    glStencilFunc(ToGl(compare), ref, 0xFF);
    // The stored value changes only where both the stencil and the depth test pass.
    glStencilOp(GL_KEEP, GL_KEEP, passOp);
}

// Marks the GL material state as unknown, so the next ApplyMaterialState sets every part of it. No
// real key may equal this value, as it would be taken for already applied.
void GlRenderer::ResetMaterialState() {
    currentKey_ = ~0u;
}

// Sets only the parts of the state that differ from the last key's (nothing else changes them
// between a reset and the next call).
void GlRenderer::ApplyMaterialState(uint32_t key) {
    if (key == currentKey_) return;
    const uint32_t last = currentKey_;
    const bool first = last == ~0u;
    currentKey_ = key;
    // Compares one bit field of the new key with the same field of the last. Going from key 32 to
    // 36, only the field at bit 2 differs (0 becomes 1), so just the uTexture uniform is written
    // and blending and culling are left as they are.
    auto changed = [&](int shift, uint32_t mask) {
        return first || ((key >> shift) & mask) != ((last >> shift) & mask);
    };
    const auto blend = static_cast<BlendMode>(key & 3u);
    if (changed(2, 7u)) glUniform1i(mesh_.texture, static_cast<int>((key >> 2) & 7u));
    if (changed(0, 3u)) {
        // The shader needs the mode as well as the GL blend state, since additive output has to be
        // written with alpha 0.
        glUniform1i(mesh_.blend, static_cast<int>(blend));
        SetBlend(blend);
    }
    if (changed(5, 1u)) {
        if ((key >> 5) & 1u)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    }
    if (changed(6, 0x3FFu))
        SetStencil(static_cast<StencilCompare>((key >> 6) & 15u), static_cast<uint8_t>((key >> 10) & 255u),
                   GL_KEEP);
}

// Draws instanced batches for the shadow, opaque and transparent passes. The caller must have
// bound the program and set its uniforms. Empty batches and those for which the mesh cache returns
// null are skipped and not counted.
void GlRenderer::DrawBatches(const std::vector<MeshBatch>& batches, bool shadowPass) {
    GLuint bound = 0;
    // Meshes.Get can upload a mesh in the middle of the loop, which drops the vertex array
    // binding. Watching the upload count reveals that even when two batches in a row use the same
    // vertex array.
    uint64_t uploads = meshes_.Uploads();
    for (const MeshBatch& b : batches) {
        if (b.range.indexCount == 0 || b.instanceCount == 0) continue;
        GlMesh* gl = meshes_.Get(b.mesh);
        if (!gl) continue;
        // The material uniforms belong to the mesh program, which is not the current one in the
        // shadow pass. Culling is off there too, so winding makes no difference.
        if (!shadowPass) {
            ApplyMaterialState(b.materialKey);
            // Mirroring reverses the winding of each triangle, so the front side is swapped to
            // keep culling the back faces.
            SetFrontFace(b.mirrored ? GL_CCW : GL_CW);
        }
        if (gl->vao != bound || meshes_.Uploads() != uploads) { // an upload unbinds
            glBindVertexArray(gl->vao);
            bound = gl->vao;
            uploads = meshes_.Uploads();
        }
        PointInstances(*gl, b.firstInstance, shadowPass);
        // The index offset is in bytes: a first index of 30 with 2-byte indices starts at byte 60.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.range.indexCount), gl->indexType,
                                Offset(static_cast<size_t>(b.range.firstIndex) * gl->indexSize),
                                static_cast<GLsizei>(b.instanceCount));
        ++stats_.drawCalls;
        // Counts triangles over all instances: 36 indices drawn 10 times add 120.
        stats_.triangles += static_cast<int>(b.range.indexCount / 3 * b.instanceCount);
    }
    if (bound) glBindVertexArray(0);
    // DynamicPass does not set the winding itself, so a mirrored last batch must not leave it
    // reversed.
    SetFrontFace(GL_CW);
}

// Renders the frame into the offscreen target and returns its statistics; the window does not
// change until Present. Nothing is assumed about the GL state left by the debug GUI or the last
// frame, which is why caches are reset and key state is set again here.
RenderStats GlRenderer::Draw(const RenderFrame& f, int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    ResetMaterialState();

    // Per-frame streams.
    if (!f.instances.empty()) {
        // The shadow, opaque and transparent batches all index into this one buffer, so it must be
        // filled before the first pass.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)),
                     f.instances.data(), GL_STREAM_DRAW);
    }
    Upload(dynamic_, f.dynamicVertices.data(), f.dynamicVertices.size() * sizeof(DynamicVertex),
           f.dynamicIndices.data(), f.dynamicIndices.size() * 4);
    Upload(lines_, f.lineVertices.data(), f.lineVertices.size() * sizeof(LineVertex), f.lineIndices.data(),
           f.lineIndices.size() * 4);
    Upload(world_, f.worldQuads.Vertices().data(), f.worldQuads.Vertices().size() * sizeof(WorldVertex),
           f.worldQuads.Indices().data(), f.worldQuads.Indices().size() * 4);
    Upload(ui_, f.ui.Vertices().data(), f.ui.Vertices().size() * sizeof(Vertex2D), f.ui.Indices().data(),
           f.ui.Indices().size() * 4);
    // Constant attributes read where an array is off: white vertex colour, no vertex emission.
    glVertexAttrib4f(GlLayout::Color, 1, 1, 1, 1);
    glVertexAttrib4f(GlLayout::VertexEmission, 0, 0, 0, 0);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glFrontFace(GL_CW); // the view matrix mirrors z: front faces come out clockwise
    frontFace_ = GL_CW;
    glCullFace(GL_BACK);
    // Comes before the main target is bound because it binds its own framebuffer and viewport, and
    // OpaquePass samples the result.
    if (f.hasCamera && f.light.shadows) ShadowPass(f);

    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width, height);
    // Clears obey the write masks, so all of them must be open before glClear or parts of the last
    // frame would remain.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.f);
    // Kept for Present, which fills the window beside the picture with the same colour.
    bands_[0] = f.clearColor.r, bands_[1] = f.clearColor.g, bands_[2] = f.clearColor.b;
    glClearDepthf(1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Without a camera there is no valid view, so the frame is just the clear colour and the UI.
    // Otherwise solid geometry comes first, so that the later passes can test against its depth.
    if (f.hasCamera) {
        SkyPass(f);
        OpaquePass(f);
        DynamicPass(f, false);
        TransparentPass(f);
        LinePass(f);
        WorldQuadPass(f);
    }
    UiPass(f, width, height);

    // Leave a plain state (and the target bound) for the debug GUI drawn next.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Runs on frames 120, 240 and so on, which keeps the cost of pruning the caches out of most
    // frames.
    if (++frameCount_ % 120 == 0) {
        meshes_.Prune();
        textures_.Prune();
#ifndef __EMSCRIPTEN__
        // A cheap periodic look for GL errors: a fault shows in the log, not only as a wrong picture.
        // In a browser getError waits for the GPU process (the page's slowest frame) and WebGL
        // already writes its errors to the console.
        if (GLenum e = GlUtil::DrainErrors(); e != GL_NO_ERROR && !reportedError_) {
            reportedError_ = true;
            Log::Warning("Renderer: GL error 0x", std::hex, e, std::dec, " during a frame (reported once)");
        }
#endif
    }
    // Measures the CPU time spent issuing commands. The GPU works on them asynchronously, so its
    // own time is not included as such.
    stats_.submitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return stats_;
}

// Renders depth from the light's view into the shadow map, for both instanced and dynamic meshes.
// It changes the framebuffer, viewport, culling and depth state, which Draw and the later passes
// set again.
void GlRenderer::ShadowPass(const RenderFrame& f) {
    EnsureShadowMap(f.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // thin and open shapes cast too
    glDisable(GL_BLEND);
    // Pushes the stored depth slightly away from the light, more so on steep slopes, so that
    // surfaces do not shadow themselves through rounding. Switched off again at the end, as it
    // would shift the depth of the main passes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(shadowProg_);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(f.light.viewProjection));
    DrawBatches(f.shadow, true);
    DynamicPass(f, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Paints the background first, with depth testing and depth writes off, so everything drawn
// afterwards covers it.
void GlRenderer::SkyPass(const RenderFrame& f) {
    const RenderSettings& s = f.settings;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProg_);
    const glm::mat4 inv = glm::inverse(f.viewProjection);
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
    Uniform3(skyCamera_, f.camera.position);
    Uniform3(skyTop_, glm::vec3(s.skyTop));
    Uniform3(skyHorizon_, glm::vec3(s.skyHorizon));
    Uniform3(skyBottom_, glm::vec3(s.skyBottom));
    // The light direction points away from the sun, so it is negated to point towards it.
    Uniform3(skySun_, -f.light.direction);
    Uniform3(skySunColor_, glm::vec3(f.light.color) * f.light.intensity);
    // No attribute array is set up in this vertex array, but GL still wants one bound; the shader
    // has to place the three vertices by their number alone.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    // Depth writes must be back on for the geometry that follows.
    glDepthMask(GL_TRUE);
}

// Sets up the mesh program and the uniforms shared by the whole frame. DynamicPass and
// TransparentPass draw with the same program and values and do not set them again, so this must
// run before them even when there are no opaque batches.
void GlRenderer::OpaquePass(const RenderFrame& f) {
    const RenderSettings& s = f.settings;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniformMatrix4fv(mesh_.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.light.viewProjection));
    // Scales the bias with the shadow resolution, to one and a half texels in world units: a texel
    // of 0.02 gives 0.03.
    glUniform1f(mesh_.normalBias, f.light.worldTexel * 1.5f);
    Uniform3(mesh_.lightDir, f.light.direction);
    Uniform3(mesh_.lightColor, glm::vec3(f.light.color) * f.light.intensity);
    glUniform1f(mesh_.shadowStrength, f.light.shadowStrength);
    // Shadows are sampled only if the light casts them and a map exists.
    glUniform1i(mesh_.shadows, f.light.shadows && shadowTex_ ? 1 : 0);
    // The shadow map is bound anew each frame because the quad passes use unit 1 for the glyph
    // atlas. Unit 0 is made active again, as later binds expect it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(mesh_.shadowMap, 1);
    // The step between neighbouring texels in texture coordinates, 1/2048 for a map of 2048. The
    // max avoids dividing by zero before any shadow map has been made.
    glUniform1f(mesh_.shadowTexel, 1.f / static_cast<float>(std::max(shadowSize_, 1)));
    Uniform3(mesh_.ambientSky, glm::vec3(s.ambientColor));
    Uniform3(mesh_.ambientGround, glm::vec3(s.ambientGroundColor));
    Uniform3(mesh_.cameraPos, f.camera.position);
    glUniform3f(mesh_.fog, s.fogStart, s.fogEnd, s.fog ? 1.f : 0.f);
    Uniform3(mesh_.fogColor, glm::vec3(s.fogColor));
    DrawBatches(f.opaque, false);
}

// Draws meshes whose vertices were built for this frame. It runs twice per frame, with the shadow
// program and then with the mesh program, and depends on the calling order for the program being
// bound.
void GlRenderer::DynamicPass(const RenderFrame& f, bool shadowPass) {
    if (f.dynamicBatches.empty()) return;
    glBindVertexArray(dynamic_.vao);
    for (const DynamicBatch& b : f.dynamicBatches) {
        if (b.indexCount == 0 || (shadowPass && !b.castShadows)) continue;
        if (!shadowPass) ApplyMaterialState(b.materialKey);
        // Set for every batch, as texST and params differ between batches and reach the shader as
        // constant attributes.
        SetIdentityInstance(b.texST, b.params);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstIndex) * 4));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(b.indexCount / 3);
    }
    glBindVertexArray(0);
}

// Uses the program and uniforms from OpaquePass. Surfaces are hidden by solid geometry but write
// no depth, so those behind one another can still blend; batches are drawn in the order given.
void GlRenderer::TransparentPass(const RenderFrame& f) {
    if (f.transparent.empty()) return;
    glDepthMask(GL_FALSE);
    DrawBatches(f.transparent, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    // Blending and stencil were just changed without going through the key, so the cached key no
    // longer describes the GL state.
    ResetMaterialState();
}

// Lines arrive as triangles in the stream. The depth comparison is the one OpaquePass set.
void GlRenderer::LinePass(const RenderFrame& f) {
    if (f.lineBatches.empty()) return;
    glUseProgram(lineProg_);
    glUniformMatrix4fv(lineViewProj_, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(lines_.vao);
    for (const LineBatch& b : f.lineBatches) {
        SetBlend(b.blend);
        // Opaque lines write depth and hide what is drawn behind them later; blended ones only
        // test against it.
        glDepthMask(b.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        glUniform1i(lineBlend_, static_cast<int>(b.blend));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstIndex) * 4));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(b.indexCount / 3);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The image texture on unit 0 and the glyph atlas on unit 1 (white for what the command lacks).
void GlRenderer::BindQuadTextures(const std::shared_ptr<const Bitmap>& texture,
                                  const std::shared_ptr<const Bitmap>& glyphs) {
    // Both lookups come before the binds, so no texture that Get may bind while uploading can
    // displace one of these. Unit 0 is left active.
    const GLuint image = texture ? textures_.Get(texture) : 0, atlas = glyphs ? textures_.Get(glyphs) : 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas ? atlas : whiteTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image ? image : whiteTex_);
}

// Draws quads placed in the scene: they are hidden by solid geometry but write no depth, so
// overlapping quads blend in command order.
void GlRenderer::WorldQuadPass(const RenderFrame& f) {
    const auto& cmds = f.worldQuads.Commands();
    if (cmds.empty()) return;
    glUseProgram(quadProg_);
    glUniformMatrix4fv(quadMatrix_, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform1i(quadTexture_, 0);
    glUniform1i(quadGlyphs_, 1);
    // No alpha lies below -1, so the cut-off that UiPass uses for masks has no effect here.
    glUniform1f(quadAlphaClip_, -1.f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(world_.vao);
    for (const WorldQuadCmd& c : cmds) {
        BindQuadTextures(c.texture, c.glyphs);
        // Quads are blended even when marked Opaque, so glyph edges and transparent parts of an
        // image do not turn into solid blocks.
        SetBlend(c.blend == BlendMode::Opaque ? BlendMode::Alpha : c.blend);
        glUniform1i(quadAdditive_, c.blend == BlendMode::Additive ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * 4));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(c.indexCount / 3);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the UI over the finished scene in command order, with stencil masks for clipping.
void GlRenderer::UiPass(const RenderFrame& f, int width, int height) {
    const auto& cmds = f.ui.Commands();
    if (cmds.empty()) return;
    glUseProgram(quadProg_);
    // Maps pixel coordinates to clip space with the origin at the bottom left and y pointing up.
    // At a width of 800, x = 400 lands in the centre.
    const glm::mat4 pixels =
        glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    glUniformMatrix4fv(quadMatrix_, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(quadTexture_, 0);
    glUniform1i(quadGlyphs_, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Stencil values written by scene materials would otherwise count as UI masks.
    glClear(GL_STENCIL_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui_.vao);
    for (const DrawCmd2D& c : cmds) {
        BindQuadTextures(c.texture, c.glyphs);
        SetBlend(c.blend == BlendMode::Opaque ? BlendMode::Alpha : c.blend);
        glUniform1i(quadAdditive_, c.blend == BlendMode::Additive ? 1 : 0);
        // Increment and Decrement let masks nest. A mask that increments takes its area from 0 to
        // 1, content drawn with Equal and ref 1 then shows only there, and drawing the mask again
        // with Decrement returns the area to 0.
        const GLenum op = c.stencil.op == Stencil2D::Op::Increment   ? GL_INCR
                          : c.stencil.op == Stencil2D::Op::Decrement ? GL_DECR
                                                                     : GL_KEEP;
        SetStencil(c.stencil.compare, c.stencil.ref, op);
        // Mask shapes write the stencil only where they are visible (rounded corners stay round).
        glUniform1f(quadAlphaClip_, op == GL_KEEP ? -1.f : 0.01f);
        // With colour writes off a mask shape changes only the stencil and stays invisible.
        const GLboolean write = c.stencil.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(write, write, write, write);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * 4));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(c.indexCount / 3);
    }
    // The last command may have been an invisible mask, and closed colour masks would carry over
    // into whatever is drawn next.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}
