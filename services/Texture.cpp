#include "services/Texture.h"

#include "platform/Paths.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// "./" plus a name must fit the 260-character path buffer the game was designed
// around, so a name has at most 257 characters.
constexpr size_t kMaxName = 257;

// The picture's one channel when red, green and blue are equal everywhere (the
// font, the particles): such a picture is kept as a luminance texture, a
// quarter of the memory of a colour one and sampled to the very same colours
// (luminance L reads as L, L, L with full alpha). Empty for a colour picture.
std::vector<unsigned char> GreyChannel(const cPicture& picture)
{
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    const unsigned char* rgb = picture.pixels;
    for (size_t i = 0; i < count; ++i)
        if (rgb[3 * i] != rgb[3 * i + 1] || rgb[3 * i] != rgb[3 * i + 2])
            return {};
    std::vector<unsigned char> grey(count);
    for (size_t i = 0; i < count; ++i)
        grey[i] = rgb[3 * i];
    return grey;
}

}  // namespace

unsigned int LoadTexture(const char* name, bool mipmaps, bool clamp)
{
    if (!name || name[0] == '\0' || std::strlen(name) > kMaxName)
        return kNoTexture;

    // The game's paths are matched without case, so the upper-cased path finds the
    // same file; the extension test is made on it too.
    std::string path = std::string("./") + name;
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (!FileExists(path.c_str()) || !IsRegularFile(path))
        return kNoTexture;

    cPicture picture;
    bool decoded =
        path.find(".JPG") != std::string::npos ? LoadJpegPicture(path, picture) : LoadBitmapPicture(path, picture);
    if (!decoded)
        return kNoTexture;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const std::vector<unsigned char> grey = GreyChannel(picture);
    const GLenum format = grey.empty() ? GL_RGB : GL_LUMINANCE;
    const void* pixels = grey.empty() ? static_cast<const void*>(picture.pixels) : grey.data();
    // Rows are packed; a width whose rows are not a multiple of 4 bytes needs an
    // unpack alignment of 1 for this upload. The default of 4 is put back after.
    const bool packedRows = (picture.width * (grey.empty() ? 3 : 1)) % 4 != 0;
    if (packedRows)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), static_cast<GLint>(picture.width),
                          static_cast<GLint>(picture.height), format, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(picture.width),
                     static_cast<GLsizei>(picture.height), 0, format, GL_UNSIGNED_BYTE, pixels);
    }
    if (packedRows)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

unsigned int MakeQuadList(unsigned int texture, double width, double height)
{
    const double w = width / 2;
    const double h = height / 2;
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3d(-w, -h, 0);
    glTexCoord2d(1, 0);
    glVertex3d(w, -h, 0);
    glTexCoord2d(1, 1);
    glVertex3d(w, h, 0);
    glTexCoord2d(0, 1);
    glVertex3d(-w, h, 0);
    glEnd();
    glEndList();
    return list;
}

cTexture& cTexture::operator=(cTexture&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

cTexture cTexture::Load(const char* fileName, bool mipmaps, bool clamp)
{
    return cTexture(LoadTexture(fileName, mipmaps, clamp));
}

cTexture cTexture::Generate()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return cTexture(texture);
}

void cTexture::Reset(unsigned int adopted)
{
    if (adopted == 0)
        adopted = kNoTexture;
    if (name != kNoTexture && name != adopted) {
        const GLuint held = name;
        glDeleteTextures(1, &held);
    }
    name = adopted;
}

unsigned int cTexture::Release()
{
    const unsigned int held = name;
    name = kNoTexture;
    return held;
}

cSharedTexture::cSharedTexture(cTexture texture)
{
    if (!texture.Empty())
        owner = std::make_shared<cTexture>(std::move(texture));
}

void cSharedTexture::Abandon()
{
    if (owner)
        owner->Release();
    owner.reset();
}

cDisplayLists::cDisplayLists(unsigned int adoptedBase, int adoptedCount)
{
    Reset(adoptedBase, adoptedCount);
}

cDisplayLists::cDisplayLists(cDisplayLists&& other) noexcept
    : base(other.base)
    , count(other.count)
{
    other.base = 0;
    other.count = 0;
}

cDisplayLists& cDisplayLists::operator=(cDisplayLists&& other) noexcept
{
    if (this != &other) {
        const int adoptedCount = other.count;
        Reset(other.Release(), adoptedCount);
    }
    return *this;
}

cDisplayLists cDisplayLists::Generate(int count)
{
    return count > 0 ? cDisplayLists(glGenLists(count), count) : cDisplayLists();
}

cDisplayLists cDisplayLists::Quad(unsigned int texture, double width, double height)
{
    return cDisplayLists(MakeQuadList(texture, width, height), 1);
}

void cDisplayLists::Reset(unsigned int adoptedBase, int adoptedCount)
{
    if (adoptedBase == 0 || adoptedCount <= 0)
        adoptedBase = 0, adoptedCount = 0;
    if (base != 0 && base != adoptedBase)
        glDeleteLists(base, count);
    base = adoptedBase;
    count = adoptedCount;
}

unsigned int cDisplayLists::Release()
{
    const unsigned int held = base;
    base = 0;
    count = 0;
    return held;
}

bool FileExists(const char* path)
{
    return path && PathExists(path);
}
