// FontConfig: which font files the text engine loads, in fallback order, and how it rasterises them.
//
//   FontConfig config = DefaultFontConfig();
//   config.regular.insert(config.regular.begin(), {{"data/fonts/Rounded.ttf"}});   // try a bundled face
//   first
//
// Plain data; DefaultFontConfig() lists the usual system font paths and does no file access.
#pragma once

#include <string>
#include <vector>

// One face of the chain: the first candidate path that loads is used.
struct FontSource {
    std::vector<std::string> candidates;
    int faceIndex = 0; // face inside a .ttc collection
};

struct FontConfig {
    std::vector<FontSource> regular; // fallback chain: a character comes from the first face that has it
    std::vector<FontSource> bold;    // tried before the regular chain when a style asks for bold

    float sdfSize = 48;  // raster em size of every glyph, pixels; one size serves all text sizes
    int sdfPadding = 6;  // field around each glyph, raster pixels (room for outlines and soft edges)
    int pageSize = 1024; // atlas page edge, texels
    int maxPages = 4;
};

// DejaVu Sans for Latin, WenQuanYi Micro Hei for CJK, DejaVu Sans Bold as the bold face.
FontConfig DefaultFontConfig();
