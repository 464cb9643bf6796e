#pragma once
// The game's application icon: a flame over a block of the board's stone, in
// every size the window manager asks for. Unlike the textures these keep an
// alpha channel (transparent around the block) and are written as PNG.
//
// The small sizes are not scaled down from the large one: each size is drawn
// for its own pixel grid, so that a 16-pixel icon still shows a clear block
// and a bright flame.

#include "tools/assets/pictures/Canvas.h"

#include <vector>

struct cIconSpec {
    const char* name;  // file name in F/T
    int size;          // pixels, square
};

const std::vector<cIconSpec>& AllIcons();

// Straight (not premultiplied) colour and its coverage, 0..1.
struct cIcon {
    cCanvas colour;
    cMask alpha;
};

// The icon of the given size; the same pixels on every run.
cIcon PaintIcon(int size);
