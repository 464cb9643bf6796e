#pragma once
// Pictures on disk turned into OpenGL textures, and the textured quad every
// screen draws them with.
//
// Decoded pixels are RGB rows stored bottom-up, so texture coordinate t = 0 is a
// picture's bottom edge everywhere in the game.

#include <cstdint>
#include <memory>
#include <string>

// The texture name LoadTexture gives for a picture it could not load. Callers
// store and bind it like any other name.
constexpr unsigned int kNoTexture = 0xFFFFFFFFu;

// The one owner of one texture. It deletes its texture when it is destroyed,
// reset or assigned over; it cannot be copied, and a move leaves the source
// empty, so a texture is deleted once. An empty owner holds kNoTexture (the
// name 0 is taken as empty too) and is valid everywhere: it converts to
// kNoTexture, which callers bind as LoadTexture's failure result, and
// destroying or resetting it deletes nothing. The owner converts to its name so
// that it is bound and compared like one.
class cTexture {
public:
    cTexture() = default;
    explicit cTexture(unsigned int adopted)
        : name(adopted == 0 ? kNoTexture : adopted)
    {}
    // Only a plain name is adopted: never the name of another owner (which
    // converts to one), so no texture gets two single owners.
    template <class T>
    explicit cTexture(T) = delete;
    ~cTexture() { Reset(); }
    cTexture(cTexture&& other) noexcept
        : name(other.Release())
    {}
    cTexture& operator=(cTexture&& other) noexcept;
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    // LoadTexture(name, mipmaps, clamp), owned: empty when the picture could not
    // be loaded.
    static cTexture Load(const char* fileName, bool mipmaps, bool clamp);
    // A new texture name with no picture yet (for pixels the caller uploads).
    static cTexture Generate();

    operator unsigned int() const { return name; }
    unsigned int Name() const { return name; }
    bool Empty() const { return name == kNoTexture; }

    // Deletes the texture held, if any, and holds adopted instead.
    void Reset(unsigned int adopted = kNoTexture);
    // Gives the name up without deleting it; the owner is left empty.
    unsigned int Release();

private:
    unsigned int name = kNoTexture;
};

// A texture with several owners: the last one to go deletes it. Empty, it holds
// kNoTexture and behaves as an empty cTexture.
class cSharedTexture {
public:
    cSharedTexture() = default;
    explicit cSharedTexture(cTexture texture);

    operator unsigned int() const { return Name(); }
    unsigned int Name() const { return owner ? owner->Name() : kNoTexture; }
    bool Empty() const { return Name() == kNoTexture; }
    void Reset() { owner.reset(); }
    // For a texture that went with its context: every owner is left empty and
    // none deletes the name, which may since have been given to another texture.
    void Abandon();
    // How many owners share the texture (0 when empty).
    long Owners() const { return owner ? owner.use_count() : 0; }

private:
    std::shared_ptr<cTexture> owner;
};

// The one owner of a range of consecutive display lists, as glGenLists gives
// them. Move-only like cTexture; an empty owner holds the list name 0, which
// names no list (calling it draws nothing), and destroying or resetting it
// deletes nothing.
class cDisplayLists {
public:
    cDisplayLists() = default;
    cDisplayLists(unsigned int adoptedBase, int adoptedCount);
    template <class B, class C>
    cDisplayLists(B, C) = delete;  // as for cTexture: plain names only
    ~cDisplayLists() { Reset(); }
    cDisplayLists(cDisplayLists&& other) noexcept;
    cDisplayLists& operator=(cDisplayLists&& other) noexcept;
    cDisplayLists(const cDisplayLists&) = delete;
    cDisplayLists& operator=(const cDisplayLists&) = delete;

    // count new consecutive lists, nothing compiled in them yet.
    static cDisplayLists Generate(int count);
    // MakeQuadList(texture, width, height), owned.
    static cDisplayLists Quad(unsigned int texture, double width, double height);

    // The first list of the range.
    operator unsigned int() const { return base; }
    unsigned int Base() const { return base; }
    int Count() const { return count; }
    bool Empty() const { return base == 0; }

    // Deletes the lists held, if any, and holds the adopted range instead.
    void Reset(unsigned int adoptedBase = 0, int adoptedCount = 0);
    // Gives the range up without deleting it; the owner is left empty.
    unsigned int Release();

private:
    unsigned int base = 0;
    int count = 0;
};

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
// 257 characters. The caller deletes the texture: the game itself loads through
// cTexture::Load, which does.
unsigned int LoadTexture(const char* name, bool mipmaps, bool clamp);

// Compiles a display list that binds texture and draws one quad of width x height
// centred on the origin in the plane z = 0, picture upright, counter-clockwise
// seen from +z. The caller deletes the list (cDisplayLists::Quad owns it).
unsigned int MakeQuadList(unsigned int texture, double width, double height);

// True when path names an existing file or folder.
bool FileExists(const char* path);
