#include "SharedTexture.h"

#include "Paths.h"
#include "Texture.h"

#include <GL/gl.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct cSharedEntry {
    std::string name;
    bool mipmaps;
    bool clamp;
    dev_t device;
    ino_t inode;
    off_t size;
    long long modified;  // ns
    unsigned int texture;
};

std::vector<cSharedEntry>& Entries()
{
    static std::vector<cSharedEntry> entries;
    return entries;
}

long long ModifiedNs(const struct stat& info)
{
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

} // namespace

unsigned int SharedTexture(const char* name, bool mipmaps, bool clamp)
{
    if (!name || name[0] == '\0')
        return kNoTexture;
    struct stat info = {};
    const std::string resolved = ResolvePath(std::string("./") + name);
    if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return LoadTexture(name, mipmaps, clamp);

    std::vector<cSharedEntry>& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->name != name || it->mipmaps != mipmaps || it->clamp != clamp)
            continue;
        const bool sameFile = it->device == info.st_dev && it->inode == info.st_ino && it->size == info.st_size &&
                              it->modified == ModifiedNs(info);
        if (sameFile && glIsTexture(it->texture)) {
            glBindTexture(GL_TEXTURE_2D, it->texture);  // left bound, as LoadTexture does
            return it->texture;
        }
        // Another file now, or a texture gone with its context: forget it. A
        // texture still alive is left to the screens that may still draw it.
        entries.erase(it);
        break;
    }
    const unsigned int texture = LoadTexture(name, mipmaps, clamp);
    if (texture != kNoTexture)
        entries.push_back({name, mipmaps, clamp, info.st_dev, info.st_ino, info.st_size, ModifiedNs(info), texture});
    return texture;
}

bool IsSharedTexture(unsigned int texture)
{
    if (texture == kNoTexture)
        return false;
    for (const cSharedEntry& entry : Entries())
        if (entry.texture == texture)
            return true;
    return false;
}

int SharedTextureCount()
{
    return static_cast<int>(Entries().size());
}
