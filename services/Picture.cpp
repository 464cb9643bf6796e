// The two picture decoders behind LoadTexture. Both deliver RGB rows, bottom row
// first, packed (width * 3 bytes per row).

#include "services/Texture.h"

#include "platform/Paths.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>
#include <sys/stat.h>

#include <stb_image.h>

namespace {

// Pictures with a side longer than this are refused: the game's largest picture
// is 1024 pixels wide, and this leaves room for a player's own pictures while a
// corrupt header cannot ask for hundreds of megabytes.
constexpr unsigned long kMaxSide = kMaxPictureSide;

// A JPEG codes every 8 x 8 block of every component with at least a bit or two,
// so a real file holds well under 1024 pixels per byte. A header that declares
// more is refused before any buffer is allocated for it: memory and time then
// stay proportional to the file.
constexpr unsigned long long kMaxJpegPixelsPerByte = 1024;

// libjpeg reports fatal errors through error_exit, which by default ends the
// program. Ours prints the library's message and jumps back to the decoder.
// Missing or corrupt data is only a warning to the library, which then fills
// the rest of the picture with grey; while rows are decoded such warnings are
// treated as errors, so a picture whose data ends before its rows do is refused.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    void (*standardEmit)(j_common_ptr, int) = nullptr;
    bool strict = true;  // false once every row is decoded
};

void JpegErrorExit(j_common_ptr info)
{
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(error->jump, 1);
}

bool IsDataWarning(int code)
{
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void JpegEmitMessage(j_common_ptr info, int level)
{
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    if (level < 0 && error->strict && IsDataWarning(info->err->msg_code))
        JpegErrorExit(info);
    error->standardEmit(info, level);
}

long long FileSize(std::FILE* file)
{
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}

// Decodes everything that may longjmp; kept apart from objects with destructors.
bool DecodeJpeg(std::FILE* file, const char* path, cPicture& picture)
{
    const long long fileSize = FileSize(file);
    if (fileSize <= 0)
        return false;

    jpeg_decompress_struct info;
    JpegError error;
    unsigned char* volatile pixels = nullptr;
    unsigned char* volatile gray = nullptr;

    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.standardEmit = error.manager.emit_message;
    error.manager.emit_message = JpegEmitMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete[] pixels;
        delete[] gray;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);

    // The declared size is checked before the library allocates anything for it.
    const unsigned long width = info.image_width;
    const unsigned long height = info.image_height;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<unsigned long long>(width) * height >
            kMaxJpegPixelsPerByte * static_cast<unsigned long long>(fileSize)) {
        std::fprintf(stderr, "%s: a picture of %lu x %lu pixels is refused (%lld bytes of file)\n", path, width, height,
                     fileSize);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;  // widened to RGB below
    else
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const int components = info.output_components;
    if (info.output_width != width || info.output_height != height || (components != 1 && components != 3)) {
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
    // What follows the last row (a missing end marker) does not change the picture.
    error.strict = false;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] gray;

    picture.width = static_cast<unsigned int>(width);
    picture.height = static_cast<unsigned int>(height);
    picture.pixels = pixels;
    return true;
}

uint32_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

uint32_t Read32(const std::string& bytes, size_t at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// Checks a bitmap's headers before it is decoded: the file must hold both
// headers and, from the pixel data offset on, every row the header declares
// (rows of width * bits per pixel, each extended to a multiple of 4 bytes).
// The decoder reads past the end of a file as zeros, so without this a few bytes
// could declare a picture of any size and load as a picture of nothing.
bool BitmapHoldsItsPixels(const std::string& bytes)
{
    constexpr size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint64_t offset = Read32(bytes, 10);
    const uint64_t headerSize = Read32(bytes, 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    if (bytes.size() < kFileHeader + headerSize || offset < kFileHeader + headerSize)
        return false;
    uint64_t width, height, bitsPerPixel;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = Read16(bytes, 18);
        height = Read16(bytes, 20);
        bitsPerPixel = Read16(bytes, 24);
    } else {
        const int32_t signedWidth = static_cast<int32_t>(Read32(bytes, 18));
        const int32_t signedHeight = static_cast<int32_t>(Read32(bytes, 22));
        if (signedWidth <= 0 || signedHeight == INT32_MIN)
            return false;
        width = static_cast<uint64_t>(signedWidth);
        height = static_cast<uint64_t>(signedHeight < 0 ? -static_cast<int64_t>(signedHeight) : signedHeight);
        bitsPerPixel = Read16(bytes, 28);
        compression = Read32(bytes, 30);
    }
    // Only uncompressed rows (and bit fields) can be read.
    if (compression != 0 && compression != 3)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return false;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return offset + rowBytes * height <= bytes.size();
}

}  // namespace

bool LoadJpegPicture(const std::string& path, cPicture& picture)
{
    // A JPEG of the largest side, even at the highest quality, holds far less
    // than its raw pixels; the decoder streams the file.
    constexpr unsigned long long kJpegFileCap = 64ULL << 20;
    std::FILE* file = OpenFile(path, "rb", kJpegFileCap);
    if (!file)
        return false;
    bool ok = DecodeJpeg(file, path.c_str(), picture);
    std::fclose(file);
    return ok;
}

bool LoadBitmapPicture(const std::string& path, cPicture& picture)
{
    // The largest bitmap worth reading: the largest side at 32 bits a pixel, with
    // room for the headers and a palette.
    constexpr std::size_t kBitmapFileCap = std::size_t(kMaxSide) * kMaxSide * 4 + 65536;
    std::string contents;
    if (!ReadWholeFile(path, contents, kBitmapFileCap) || contents.size() > 0x7fffffff ||
        !BitmapHoldsItsPixels(contents))
        return false;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(contents.data());
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(contents.size()), &width, &height, &components) || width <= 0 ||
        height <= 0 || static_cast<unsigned long>(width) > kMaxSide || static_cast<unsigned long>(height) > kMaxSide)
        return false;
    // The decoder gives rows top-down; the game wants them bottom-up. The flip is
    // the decoder's setting for this thread: put back for the next reader.
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(contents.size()), &width, &height, &components, 3);
    stbi_set_flip_vertically_on_load_thread(0);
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
