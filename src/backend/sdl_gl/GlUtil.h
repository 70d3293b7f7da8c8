// GlUtil: small helpers over GL ES 3 — program building, uniform lookup, error draining, and the
// fixed attribute locations every pass shares.
#pragma once

#include <GLES3/gl3.h>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace GlLayout {
inline constexpr GLuint Position = 0, Normal = 1, Uv = 2, Color = 3;
inline constexpr GLuint Model0 = 4; // 4..7
inline constexpr GLuint InstColor = 8, InstEmission = 9, InstTexST = 10, InstParams = 11;
inline constexpr GLuint VertexEmission = 12;
} // namespace GlLayout

namespace GlUtil {

// Compiles and links; on failure returns 0 and puts the driver's log in error.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);
// Drains the GL error queue; returns the first error (GL_NO_ERROR when none).
GLenum DrainErrors();

// One attribute of an interleaved vertex: where it goes, how many components of which type, where
// it sits in the vertex. Floats unless told; bytes are normalised to 0..1.
struct Attribute {
    GLuint location;
    GLint components;
    size_t offset;
    GLenum type = GL_FLOAT;
};
// Enables each attribute and points it into the bound GL_ARRAY_BUFFER, vertices `stride` bytes apart.
void SetAttributes(size_t stride, std::initializer_list<Attribute> attributes);

} // namespace GlUtil
