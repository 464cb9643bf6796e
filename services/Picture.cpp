// The two picture decoders behind LoadTexture. Both deliver RGB rows, bottom row
// first, packed (width * 3 bytes per row).

#include "Texture.h"

#include "Paths.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// Pictures larger than this are refused rather than allocated: no picture of the
// game comes near it, and a corrupt header must not ask for gigabytes.
constexpr unsigned long kMaxSide = 16384;

// libjpeg reports fatal errors through error_exit, which by default ends the
// program. Ours prints the library's message and jumps back to the decoder.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(error->jump, 1);
}

// Decodes everything that may longjmp; kept apart from objects with destructors.
bool DecodeJpeg(std::FILE* file, cPicture& picture)
{
    jpeg_decompress_struct info;
    JpegError error;
    unsigned char* volatile pixels = nullptr;
    unsigned char* volatile gray = nullptr;

    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete[] pixels;
        delete[] gray;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;  // widened to RGB below
    else
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const unsigned long width = info.output_width;
    const unsigned long height = info.output_height;
    const int components = info.output_components;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        (components != 1 && components != 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = width * 3;
    pixels = new unsigned char[rowBytes * height];
    if (components == 1)
        gray = new unsigned char[width];

    while (info.output_scanline < info.output_height) {
        // Decoded row k, counted from the top, goes to buffer row height - 1 - k.
        unsigned char* row = pixels + (height - 1 - info.output_scanline) * rowBytes;
        JSAMPROW target = components == 3 ? row : gray;
        jpeg_read_scanlines(&info, &target, 1);
        if (components == 1)
            for (unsigned long x = 0; x < width; ++x)
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = gray[x];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] gray;

    picture.width = static_cast<unsigned int>(width);
    picture.height = static_cast<unsigned int>(height);
    picture.pixels = pixels;
    return true;
}

} // namespace

bool LoadJpegPicture(const std::string& path, cPicture& picture)
{
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    bool ok = DecodeJpeg(file, picture);
    std::fclose(file);
    return ok;
}

bool LoadBitmapPicture(const std::string& path, cPicture& picture)
{
    std::string contents;
    if (!ReadWholeFile(path, contents) || contents.empty() || contents.size() > 0x7fffffff)
        return false;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(contents.data());
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(contents.size()), &width, &height, &components) ||
        width <= 0 || height <= 0 || static_cast<unsigned long>(width) > kMaxSide ||
        static_cast<unsigned long>(height) > kMaxSide)
        return false;
    // The decoder gives rows top-down; the game wants them bottom-up.
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(contents.size()), &width, &height,
                                             &components, 3);
    if (!decoded)
        return false;
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    picture.pixels = new unsigned char[size];
    std::memcpy(picture.pixels, decoded, size);
    stbi_image_free(decoded);
    picture.width = static_cast<unsigned int>(width);
    picture.height = static_cast<unsigned int>(height);
    return true;
}
