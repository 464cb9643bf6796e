#pragma once
// Pictures on disk turned into OpenGL textures, and the textured quad every
// screen draws them with.
//
// Decoded pixels are RGB rows stored bottom-up, so texture coordinate t = 0 is a
// picture's bottom edge everywhere in the game.

#include <cstdint>
#include <string>

// The texture name LoadTexture gives for a picture it could not load. Callers
// store and bind it like any other name.
constexpr unsigned int kNoTexture = 0xFFFFFFFFu;

// A decoded picture: width * 3 bytes per row, red, green, blue, bottom row first.
struct cPicture {
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned char* pixels = nullptr;  // owned

    cPicture() = default;
    cPicture(const cPicture&) = delete;
    cPicture& operator=(const cPicture&) = delete;
    ~cPicture() { delete[] pixels; }
};

// Both decoders refuse a picture with a side longer than kMaxPictureSide, and a
// file too small to hold the picture its header declares, before allocating for
// it: memory and time stay proportional to the file. On failure the picture is
// left as it was.
constexpr unsigned int kMaxPictureSide = 4096;

// JPEG through libjpeg. Greyscale pictures come out as RGB. Returns false, with
// a message on the standard error stream, for a file the decoder rejects, whose
// data is corrupt or ends before its last row, or whose declared size is refused;
// false for a file that cannot be opened.
bool LoadJpegPicture(const std::string& path, cPicture& picture);

// Windows bitmap, uncompressed (1 to 32 bits per pixel). Returns false for a file
// that is no readable bitmap or that does not hold the pixel rows its header
// declares.
bool LoadBitmapPicture(const std::string& path, cPicture& picture);

// Loads "./" + name as a texture and leaves it bound. A name containing ".jpg" in
// any case goes to the JPEG decoder, every other name to the bitmap decoder.
// Returns kNoTexture, without creating a texture name, for a missing file, a file
// that is no readable picture, a folder, the empty name, or a name longer than
// 257 characters.
unsigned int LoadTexture(const char* name, bool mipmaps, bool clamp);

// Compiles a display list that binds texture and draws one quad of width x height
// centred on the origin in the plane z = 0, picture upright, counter-clockwise
// seen from +z. The caller deletes the list.
unsigned int MakeQuadList(unsigned int texture, double width, double height);

// True when path names an existing file or folder.
bool FileExists(const char* path);
