#include "TextureCache.h"

#include "Texture.h"

#include <GL/gl.h>

#include <cstring>

cTextureCache::~cTextureCache()
{
    for (const cTextureEntry* entry = entries; entry; entry = entry->next)
        glDeleteTextures(1, &entry->texture);
    Clear();
}

unsigned int cTextureCache::Acquire(const char* name)
{
    if (!name)
        return kNoTexture;
    for (const cTextureEntry* entry = entries; entry; entry = entry->next)
        if (std::strcmp(entry->name, name) == 0)
            return entry->texture;

    const unsigned int texture = LoadTexture(name, false, false);
    if (texture == kNoTexture)
        return kNoTexture;

    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    entries = new cTextureEntry{entries, copy, texture};
    return texture;
}

void cTextureCache::Clear()
{
    while (entries) {
        cTextureEntry* entry = entries;
        entries = entry->next;
        delete[] entry->name;
        delete entry;
    }
}
