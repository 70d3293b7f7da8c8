/*
 * Keeps GPU copies of meshes and bitmaps in step with their CPU originals. Get finds or creates
 * the entry for an id, compares versions and uploads again when they differ: a mesh is repacked
 * whole into interleaved vertices and indices, while a bitmap may refresh just its changed rows.
 * Entries hold weak references, so caching never keeps an original alive; Prune deletes the GL
 * objects of those that died and Release deletes the rest. These calls need the GL context
 * current, as do the destructors while entries remain.
 */
#include "backend/sdl_gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/common.hpp>

namespace {

// 12 bytes of position, 12 of normal, 8 of uv and 4 of colour make 36. Upload passes this size and
// the member offsets to SetAttributes, so a change here must be matched in the attribute list
// there.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255. Without
// the added half the cast would cut 127.5 down to 127.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

} // namespace

GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    GlMesh& gl = entries_[mesh->Id()];
    // A new entry starts at version 0, which a mesh might also report, so the missing vertex array
    // is what shows that nothing was uploaded yet.
    if (gl.version != mesh->Version() || gl.vao == 0) {
        gl.owner = mesh;
        Upload(*mesh, gl);
    }
    return &gl;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl) {
    const MeshData& d = mesh.Data();
    const size_t n = d.positions.size();
    // An optional stream counts only with exactly one element per position; otherwise the whole
    // mesh gets the default: normal up, uv zero, white.
    const bool hasN = d.normals.size() == n, hasUv = d.uvs.size() == n, hasC = d.colors.size() == n;
    staging_.resize(n * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(staging_.data());
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = out[i];
        const glm::vec3 nrm = hasN ? d.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = hasUv ? d.uvs[i] : glm::vec2(0.f);
        const glm::vec4 c = hasC ? d.colors[i] : glm::vec4(1.f);
        std::memcpy(v.position, &d.positions[i], sizeof v.position);
        std::memcpy(v.normal, &nrm, sizeof v.normal);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        for (int k = 0; k < 4; ++k)
            v.color[k] = ToByte(c[k]);
    }
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(),
                 mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    GlUtil::SetAttributes(sizeof(PackedVertex),
                          {{GlLayout::Position, 3, offsetof(PackedVertex, position)},
                           {GlLayout::Normal, 3, offsetof(PackedVertex, normal)},
                           {GlLayout::Uv, 2, offsetof(PackedVertex, uv)},
                           {GlLayout::Color, 4, offsetof(PackedVertex, color), GL_UNSIGNED_BYTE}});
    // These inputs advance once per instance, not per vertex. Only the enable flags and divisors
    // are set here, and the vertex array remembers them.
    for (GLuint a = GlLayout::Model0; a <= GlLayout::InstParams; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glDisableVertexAttribArray(GlLayout::VertexEmission);

    // 16-bit indices where they fit: half the index bandwidth.
    gl.indexType = n <= 65535 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    gl.indexSize = gl.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    // The vertex array records this binding, so it must be bound here; unbinding it at the end
    // keeps later index buffer binds from changing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    if (gl.indexType == GL_UNSIGNED_SHORT) {
        staging_.resize(d.indices.size() * 2);
        auto* idx = reinterpret_cast<uint16_t*>(staging_.data());
        for (size_t i = 0; i < d.indices.size(); ++i)
            idx[i] = static_cast<uint16_t>(d.indices[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4), d.indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    gl.version = mesh.Version();
    ++uploads_;
}

void GlMeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Release() {
    for (auto& [id, gl] : entries_) {
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
    }
    // Leaves nothing to delete, so a second call, such as the destructor's, makes no GL calls.
    entries_.clear();
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Bitmap>& image) {
    if (!image || image->Width() == 0 || image->Height() == 0) return 0;
    GlTexture& t = entries_[image->Id()];
    if (t.id && t.version == image->Version()) return t.id;
    int first = 0, rows = 0;
    // Zero rows still move the version on, so the next Get returns early. When this answers false,
    // or no texture exists yet, the whole image goes up below.
    if (t.id && image->RowsChangedSince(t.version, first, rows)) { // a glyph page's new rows
        if (rows > 0) UploadRows(t.id, *image, first, rows);
        t.version = image->Version();
        return t.id;
    }
    t.owner = image;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed: at the default alignment of 4, a one-byte image 5 pixels wide would
    // be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = image->PixelFormat() == Bitmap::Format::Alpha8;
    // Coverage reads as premultiplied white.
#ifdef __EMSCRIPTEN__
    if (alpha) {
        const std::vector<uint8_t>& coverage = image->Pixels();
        // Each coverage byte fills all four channels: 128 becomes (128, 128, 128, 128),
        // half-covered white already multiplied by its alpha.
        expanded_.resize(coverage.size() * 4);
        for (size_t i = 0; i < coverage.size(); ++i)
            std::memset(&expanded_[i * 4], coverage[i], 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, expanded_.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->Pixels().data());
    }
#else
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, image->Width(), image->Height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, image->Pixels().data());
    if (alpha) {
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    }
#endif
    const GLint filter = image->smooth ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image->Version();
    return t.id;
}

void GlTextureCache::UploadRows(GLuint id, const Bitmap& image, int first, int rows) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t bpp = static_cast<size_t>(image.BytesPerPixel());
    // Byte offset of the first changed row: row 10 of a 256-wide one-byte image starts at 2560.
    const size_t from = static_cast<size_t>(first) * static_cast<size_t>(image.Width()) * bpp;
    const uint8_t* pixels = image.Pixels().data() + from;
    const bool alpha = image.PixelFormat() == Bitmap::Format::Alpha8;
#ifdef __EMSCRIPTEN__
    if (alpha) { // expanded as the whole upload expands it
        const size_t n = static_cast<size_t>(rows) * static_cast<size_t>(image.Width());
        expanded_.resize(n * 4);
        for (size_t i = 0; i < n; ++i)
            std::memset(&expanded_[i * 4], pixels[i], 4);
        pixels = expanded_.data();
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.Width(), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.Width(), rows, alpha ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
#endif
}

void GlTextureCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Release() {
    for (auto& [id, t] : entries_)
        glDeleteTextures(1, &t.id);
    entries_.clear();
}
