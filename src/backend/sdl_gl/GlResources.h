// GlResources: GPU copies of meshes and images, keyed by their id and refreshed when their version
// changes; entries whose mesh or image died are dropped by Prune.
//
//   const GlMesh* m = meshes.Get(batch.mesh);   // uploads on first use or after an Edit
//   GLuint tex = textures.Get(image);           // 0 for null: bind the white texture instead
//
// Cost: Get is one hash lookup when nothing changed; an upload copies the data once (an image edited
// by rows since the last upload: those rows only).
#pragma once

#include "backend/sdl_gl/GlUtil.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    uint32_t indexSize = 2;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
    // The instance record its instance attributes point at (the renderer's instance buffer keeps its
    // name across frames, so an unchanged offset needs no new pointers): model and the rest apart,
    // since the shadow pass reads only the model.
    size_t modelAt = SIZE_MAX, restAt = SIZE_MAX;
};

class GlMeshCache {
public:
    ~GlMeshCache() { Release(); }
    // The mesh's buffers with the instance attributes (4..11) enabled per instance; the caller
    // points them at the instance buffer before each draw.
    GlMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    void Prune();
    void Release();
    size_t Count() const { return entries_.size(); }
    // Moves on with every upload (which leaves no vertex array bound).
    uint64_t Uploads() const { return uploads_; }

private:
    void Upload(const Mesh& mesh, GlMesh& gl);
    std::unordered_map<uint64_t, GlMesh> entries_;
    std::vector<uint8_t> staging_;
    uint64_t uploads_ = 0;
};

struct GlTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const Bitmap> owner;
};

class GlTextureCache {
public:
    ~GlTextureCache() { Release(); }
    GLuint Get(const std::shared_ptr<const Bitmap>& image); // 0 for null or empty images
    void Prune();
    void Release();

private:
    void UploadRows(GLuint id, const Bitmap& image, int first, int rows);

    std::unordered_map<uint64_t, GlTexture> entries_;
    std::vector<uint8_t> expanded_; // WebGL has no swizzle: coverage is uploaded as RGBA there
};
