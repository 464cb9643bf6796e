/*
 * Packs the pictures that can be read into one array of longs and stores it as a property of the
 * current GL window. SetWindowIcon calls AppendIcon once for each size, and an image adds its
 * values only after it has been read, decoded and measured, so a failed size leaves the array as
 * it was. A GLX context must be current, since display and window both come from it.
 */
#include "app/WindowIcon.h"

#include "platform/Paths.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stb_image.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 256};

// Appends one image in the property's layout: width, height, then one ARGB value
// per pixel, top row first, each in a long (the X library's 32-bit format).
bool AppendIcon(int size, std::vector<unsigned long>& property)
{
    char name[32];
    char themed[64];
    std::snprintf(name, sizeof name, "./F/T/Icon%d.png", size);
    std::snprintf(themed, sizeof themed, "../../icons/hicolor/%dx%d/apps/torvane.png", size, size);
    std::string contents;
    // The largest icon, 256 x 256, is a few tens of kilobytes; even unpacked it
    // is 256 kilobytes.
    constexpr std::size_t kIconFileCap = std::size_t(1) << 20;
    if (!ReadWholeFile(name, contents, kIconFileCap) && !ReadWholeFile(themed, contents, kIconFileCap))
        return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(contents.data()),
                                            static_cast<int>(contents.size()), &width, &height, &channels, 4);
    if (!pixels)
        return false;
    // The picture must have the size its name promises; this also fixes the pixel count for the
    // loop below.
    if (width != size || height != size) {
        stbi_image_free(pixels);
        return false;
    }
    property.push_back(static_cast<unsigned long>(width));
    property.push_back(static_cast<unsigned long>(height));
    for (int k = 0; k < width * height; ++k) {
        const stbi_uc* p = pixels + 4 * k;
        // RGBA bytes 255, 128, 0, 255 become 0xFFFF8000. Widening before the shift keeps alpha out
        // of an int's sign bit.
        property.push_back((static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                           (static_cast<unsigned long>(p[1]) << 8) | p[2]);
    }
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool SetWindowIcon()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!display || !window)
        return false;
    std::vector<unsigned long> property;
    for (int size : kIconSizes)
        AppendIcon(size, property);
    if (property.empty())
        return false;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // The length counts array elements, not bytes: a 16 x 16 icon alone is 2 + 256 = 258.
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
    XFlush(display);
    return true;
}
