/*
 * Copies a framebuffer into opaque, top-down RGBA bytes and encodes such a buffer as a PNG.
 */
#include "backend/sdl_gl/Screenshot.h"

#include "backend/sdl_gl/GlUtil.h"

#include <cstring>
#include <stb_image_write.h>
#include <system_error>

namespace Screenshot {

bool ReadPixels(GLuint framebuffer, int width, int height, std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot: the window has no drawable area";
        return false;
    }
    // Clears errors left by earlier GL calls, so the check after the read reports only this
    // function's own.
    GlUtil::DrainErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows arrive without padding, as the offset arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (GLenum e = GlUtil::DrainErrors(); e != GL_NO_ERROR) {
        error = "screenshot: GL error " + std::to_string(e) + " while reading the frame";
        return false;
    }
    // GL rows run bottom to top; images top to bottom.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output rows 0, 1, 2 come from raw rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(height - 1 - y) * row, row);
    // Byte 3 is the first pixel's alpha; the next lies 4 bytes on.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself; it surfaces when the PNG cannot be written.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "screenshot: cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace Screenshot
