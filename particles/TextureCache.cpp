/*
 * Looks a picture up by exact name in a linked list and loads it on a miss; the list owns both the
 * name copies and the textures.
 */
#include "particles/TextureCache.h"

#include "services/Texture.h"

#include <cstring>
#include <utility>

cTextureCache::~cTextureCache()
{
    while (entries) {
        cTextureEntry* entry = entries;
        // Step on before the delete, which ends the life of entry->next.
        entries = entry->next;
        delete[] entry->name;
        delete entry;  // and its texture
    }
}

unsigned int cTextureCache::Acquire(const char* name)
{
    if (!name)
        return kNoTexture;
    for (const cTextureEntry* entry = entries; entry; entry = entry->next)
        if (std::strcmp(entry->name, name) == 0)
            return entry->texture;

    cTexture texture = cTexture::Load(name, false, false);
    if (texture.Empty())
        return kNoTexture;
    // Taken before std::move hands the texture to the entry.
    const unsigned int loaded = texture;

    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    entries = new cTextureEntry{entries, copy, std::move(texture)};
    return loaded;
}
