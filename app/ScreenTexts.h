// ScreenTexts: every text the last frame drew, for the report's "texts" — the canvas, the labels over
// the scene (through the main camera) and the debug GUI's widgets:
//
//   report["texts"] = DrawnTexts();
//   // [{"text": "Back", "rect": [x, y, w, h], "colour": [r, g, b, a], "background": [r, g, b, a],
//   //   "interactive": true, "size": 56}, ...]
//
// Texts wholly off the screen are left out. rect: the glyphs' box in screen pixels from the bottom left;
// size: the em in screen pixels; background: the topmost image drawn before the text under its centre (else
// the floor's colour); interactive: the text is on a button (or is a debug GUI button); shadow: the colour
// of its drop shadow, for a text that has one. Cost: one draw-list build of each kind; once per report.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::json DrawnTexts();
