/*
 * Turns canvases of floats into 8-bit pictures on disk through libjpeg and stb_image_write.
 * Textures and icons are written under a temporary name and renamed once complete, so a failed
 * write leaves an earlier picture in place; WritePng writes straight to its final name. None of
 * the writers creates folders, so MakeFolders has to come first.
 */
#include "tools/assets/pictures/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <jpeglib.h>

#include <stb_image_write.h>

std::vector<unsigned char> ToBytes(const cCanvas& canvas)
{
    // Sized from width and height but filled from px, so the two must agree. 0.5 becomes 128, as
    // lround takes 127.5 upwards.
    std::vector<unsigned char> out(static_cast<size_t>(canvas.width) * canvas.height * 3);
    size_t i = 0;
    for (const cColour& c : canvas.px) {
        out[i++] = static_cast<unsigned char>(std::lround(Clamp01(c.r) * 255));
        out[i++] = static_cast<unsigned char>(std::lround(Clamp01(c.g) * 255));
        out[i++] = static_cast<unsigned char>(std::lround(Clamp01(c.b) * 255));
    }
    return out;
}

bool WriteJpeg(const std::string& path, const cCanvas& canvas, int quality)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::perror(temporary.c_str());
        return false;
    }
    std::vector<unsigned char> rgb = ToBytes(canvas);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(canvas.width);
    info.image_height = static_cast<JDIMENSION>(canvas.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space and resets the settings made below, so it has to stand between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;  // the exact integer transform: the same bytes everywhere
    info.optimize_coding = TRUE;
    for (int c = 0; c < 3; ++c) {
        // The library's defaults sample luma at 2 x 2, which would halve the chroma in both
        // directions.
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * canvas.width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Flushing brings out errors still hidden in the buffer, such as a full disk, before the
    // rename puts the file in place.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height)
{
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        std::fprintf(stderr, "torvane-assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WritePngRgba(const std::string& path, const cCanvas& colour, const cMask& alpha)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(colour.width) * colour.height * 4);
    const std::vector<unsigned char> rgb = ToBytes(colour);
    // alpha must match colour in size and pixel order: pixel 2 takes its RGB from bytes 6..8 to
    // 8..10, and its alpha goes to byte 11.
    for (size_t i = 0; i < alpha.a.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            rgba[i * 4 + k] = rgb[i * 3 + k];
        rgba[i * 4 + 3] = static_cast<unsigned char>(std::lround(Clamp01(alpha.a[i]) * 255));
    }
    const std::string temporary = path + ".part";
    if (!stbi_write_png(temporary.c_str(), colour.width, colour.height, 4, rgba.data(), colour.width * 4) ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "torvane-assets: cannot write %s\n", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool MakeFolders(const std::string& path)
{
    // Starting at 1 skips the empty name before a leading slash; a/F/T makes a, a/F and a/F/T in
    // turn. Names that exist already are accepted, so a second run works.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
                std::perror(part.c_str());
                return false;
            }
        }
    }
    return true;
}
