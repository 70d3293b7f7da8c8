// GlRenderer: draws a RenderFrame with GL ES 3, pass by pass (shadow, sky, opaque, dynamic,
// transparent, lines, world quads, UI). Needs a current GL ES 3 context.
//
//   GlRenderer gl;  if (!gl.Init(error)) ...
//   RenderStats s = gl.Draw(frame, drawableWidth, drawableHeight);   // into its own target
//   gl.Present();   // resolves the target and copies it to the window's framebuffer
//   gl.Release();   // before the context goes
//
// Cost: one instanced draw per batch, one draw per dynamic group, line batch and quad command;
// the per-frame streams (instances, dynamic vertices, lines, quads, UI) are uploaded once each.
#pragma once

#include "backend/Backend.h"
#include "backend/sdl_gl/GlResources.h"
#include "platform/render/RenderFrame.h"

#include <string>
#include <vector>

class GlRenderer {
public:
    bool Init(std::string& error);
    void Release();
    RenderStats Draw(const RenderFrame& frame, int width, int height);
    void Present();
    // Where the frame goes in the window, from its left edge (a column in a wider window); the rest of
    // the window gets the frame's clear colour.
    void SetPresentOffset(int left) { presentLeft_ = left; }
    // Rows top to bottom, alpha opaque; false before the first Present.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);
    int Samples() const { return samples_; }

private:
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj, lightViewProj, normalBias, lightDir, lightColor, shadowStrength, shadows, shadowMap,
            shadowTexel, ambientSky, ambientGround, cameraPos, fog, fogColor, texture, blend;
    };
    struct Stream { // a vertex array over one vertex and one index buffer, refilled per frame
        GLuint vao = 0, vbo = 0, ibo = 0;
        size_t vboBytes = 0, iboBytes = 0;
    };

    bool BuildPrograms(std::string& error);
    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    void CreateStreams();
    void EnsureShadowMap(int size);
    void Upload(Stream& s, const void* vertices, size_t vertexBytes, const void* indices, size_t indexBytes);
    void PointInstances(GlMesh& gl, size_t firstInstance, bool modelOnly);
    void SetFrontFace(GLenum face);
    void SetIdentityInstance(const glm::vec4& texST, const glm::vec4& params);
    void ApplyMaterialState(uint32_t key);
    void ResetMaterialState();
    void DrawBatches(const std::vector<MeshBatch>& batches, bool shadowPass);

    void ShadowPass(const RenderFrame& f);
    void SkyPass(const RenderFrame& f);
    void OpaquePass(const RenderFrame& f);
    void DynamicPass(const RenderFrame& f, bool shadowPass);
    void TransparentPass(const RenderFrame& f);
    void LinePass(const RenderFrame& f);
    void WorldQuadPass(const RenderFrame& f);
    void UiPass(const RenderFrame& f, int width, int height);
    void SetBlend(BlendMode mode);
    void SetStencil(StencilCompare compare, uint8_t ref, GLenum passOp);

    MeshProgram mesh_;
    GLuint shadowProg_ = 0, skyProg_ = 0, lineProg_ = 0, quadProg_ = 0;
    GLint shadowViewProj_ = -1, lineViewProj_ = -1, lineBlend_ = -1;
    GLint skyInvViewProj_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1,
          skySun_ = -1, skySunColor_ = -1;
    GLint quadMatrix_ = -1, quadTexture_ = -1, quadAdditive_ = -1, quadAlphaClip_ = -1, quadGlyphs_ = -1;
    GLuint skyVao_ = 0;
    GLuint instanceVbo_ = 0;
    Stream dynamic_, lines_, world_, ui_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    GLuint whiteTex_ = 0;
    GLuint drawFbo_ = 0, msColor_ = 0, depthStencil_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int targetW_ = 0, targetH_ = 0, samples_ = 0, maxSamples_ = 0;
    bool presented_ = false;
    int presentLeft_ = 0;
    float bands_[3] = {0, 0, 0}; // the last frame's clear colour
    GlMeshCache meshes_;
    GlTextureCache textures_;
    RenderStats stats_;
    void BindQuadTextures(const std::shared_ptr<const Bitmap>& texture,
                          const std::shared_ptr<const Bitmap>& glyphs);
    uint32_t currentKey_ = ~0u;
    GLenum frontFace_ = GL_CW;
    int frameCount_ = 0;
    [[maybe_unused]] bool reportedError_ = false; // unused in the browser build
};
