#include "services/SharedTexture.h"

#include "platform/Paths.h"
#include "services/Texture.h"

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
    cSharedTexture texture;
};

std::vector<cSharedEntry>& Entries()
{
    // Never destroyed: at exit the textures go with the context, which may be
    // gone before static objects are.
    static auto* entries = new std::vector<cSharedEntry>;
    return *entries;
}

long long ModifiedNs(const struct stat& info)
{
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

}  // namespace

cSharedTexture SharedTexture(const char* name, bool mipmaps, bool clamp)
{
    if (!name || name[0] == '\0')
        return cSharedTexture();
    struct stat info = {};
    const std::string resolved = ResolvePath(std::string("./") + name);
    if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return cSharedTexture(cTexture::Load(name, mipmaps, clamp));

    std::vector<cSharedEntry>& entries = Entries();
    cSharedTexture previous;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->name != name || it->mipmaps != mipmaps || it->clamp != clamp)
            continue;
        const bool sameFile = it->device == info.st_dev && it->inode == info.st_ino && it->size == info.st_size &&
                              it->modified == ModifiedNs(info);
        const bool alive = glIsTexture(it->texture) == GL_TRUE;
        if (sameFile && alive) {
            glBindTexture(GL_TEXTURE_2D, it->texture);  // left bound, as LoadTexture does
            return it->texture;
        }
        // A texture gone with its context is deleted by no one. Another file
        // now: the store lets go, and the screens that may still draw the old
        // texture delete it when they go (if none does, it goes once the new
        // one is loaded, so the two never have the same name).
        if (!alive)
            it->texture.Abandon();
        previous = it->texture;
        entries.erase(it);
        break;
    }
    cSharedTexture texture(cTexture::Load(name, mipmaps, clamp));
    if (!texture.Empty())
        entries.push_back({name, mipmaps, clamp, info.st_dev, info.st_ino, info.st_size, ModifiedNs(info), texture});
    return texture;
}

bool IsSharedTexture(unsigned int texture)
{
    if (texture == kNoTexture)
        return false;
    for (const cSharedEntry& entry : Entries())
        if (entry.texture.Name() == texture)
            return true;
    return false;
}

int SharedTextureCount()
{
    return static_cast<int>(Entries().size());
}
