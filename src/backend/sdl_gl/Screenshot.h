// Screenshot: reads a single-sampled framebuffer and writes a PNG.
// Cost: one glReadPixels (a GPU sync) and the PNG encode — for tests and tools, not frames.
#pragma once

#include <GLES3/gl3.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Screenshot {

// RGBA rows top to bottom (image order), alpha forced opaque.
bool ReadPixels(GLuint framebuffer, int width, int height, std::vector<uint8_t>& rgba, std::string& error);
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

} // namespace Screenshot
