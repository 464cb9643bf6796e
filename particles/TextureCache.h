#pragma once
// The particle pictures of one particle manager, loaded once each.
//
// Several emitters of a screen usually name the same picture; the cache hands
// them the texture that was loaded first. A picture that could not be loaded is
// not remembered, so the next emitter that names it tries the file again.
// The cache owns what it loaded: destroying it (with its screen's particle
// manager, after the emitters that draw with them) deletes the textures, so that
// screen after screen the particle pictures do not pile up in the context. The
// emitters hold the names only.

#include "services/Texture.h"

struct cTextureEntry {
    cTextureEntry* next;
    char* name;        // owned copy of the path as the definition file gave it
    cTexture texture;  // loaded without mipmaps and without clamping
};

class cTextureCache {
public:
    cTextureCache() = default;
    ~cTextureCache();  // deletes the entries and their textures
    cTextureCache(const cTextureCache&) = delete;
    cTextureCache& operator=(const cTextureCache&) = delete;

    // The texture for the picture path name (as for LoadTexture), loading it
    // without mipmaps and without clamping on first use. kNoTexture when the
    // picture cannot be loaded; nothing is cached then.
    unsigned int Acquire(const char* name);

    const cTextureEntry* Entries() const { return entries; }

private:
    cTextureEntry* entries = nullptr;  // newest first
};
