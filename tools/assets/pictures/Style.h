#pragma once
// The house look shared by every picture: embers on dark ground. The palette,
// the glowing gold-to-ember lettering, the dark framed plaques of the menus,
// and the fire colours of flames and sparks.

#include "tools/assets/pictures/Canvas.h"
#include "tools/assets/pictures/Text.h"

#include <cstdint>
#include <string>

namespace palette {
constexpr cColour kAsh{0.030f, 0.020f, 0.016f};       // the darkest ground
constexpr cColour kCharcoal{0.095f, 0.060f, 0.040f};  // lit dark ground
constexpr cColour kEmber{1.00f, 0.40f, 0.07f};
constexpr cColour kDeepRed{0.55f, 0.09f, 0.02f};
constexpr cColour kGold{1.00f, 0.78f, 0.36f};
constexpr cColour kPaleGold{1.00f, 0.94f, 0.74f};
constexpr cColour kCopper{0.74f, 0.42f, 0.20f};
constexpr cColour kCream{0.95f, 0.87f, 0.72f};
}  // namespace palette

// Black -> deep red -> orange -> yellow -> white: the colour of fire by heat.
cColour FireColour(float heat);

// A mask of the canvas size holding the text centred at (cx, cy), where cy is the
// middle of the capitals. Returns the text's height in pixels (its em size).
cMask PlaceText(int width, int height, const char* font, const std::string& text, float size, float cx, float cy,
                float tracking = 0);

// The size at most `size` at which text's ink is at most room pixels wide: a
// longer translation is drawn smaller instead of running off its plaque.
float SizeToFit(const char* font, const std::string& text, float size, float room);

// Glowing gold-to-ember lettering. onBlack: for pictures drawn additively on
// black (no shadow, no dark outline, a wider glow).
void EmberText(cCanvas& canvas, const cMask& text, float size, bool onBlack);

// The dark framed panel behind the menu words and captions.
void Plaque(cCanvas& canvas, uint32_t seed);

// A soft teardrop flame of radius r at its round base (cx, cy), tip pointing up,
// heat 0..1, licked by noise.
float FlameHeat(float x, float y, float cx, float cy, float r, uint32_t seed);

// Small glowing sparks scattered at random inside a rectangle.
void Sparks(cCanvas& canvas, int count, float x0, float y0, float x1, float y1, float size, uint32_t seed);
