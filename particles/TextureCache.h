#pragma once
// The particle pictures of one particle manager, loaded once each.
//
// Several emitters of a screen usually name the same picture; the cache hands
// them the texture that was loaded first. A picture that could not be loaded is
// not remembered, so the next emitter that names it tries the file again.
// Clearing the cache forgets the entries only: the textures stay in the OpenGL
// context, where the screen's other drawing may still use them. Destroying the
// cache (with its screen) deletes the textures it loaded, so that screen after
// screen the particle pictures do not pile up in the context.

struct cTextureEntry {
    cTextureEntry* next;
    char* name;            // owned copy of the path as the definition file gave it
    unsigned int texture;  // as LoadTexture returned it
};

class cTextureCache {
public:
    cTextureCache() = default;
    ~cTextureCache();  // deletes the textures still listed
    cTextureCache(const cTextureCache&) = delete;
    cTextureCache& operator=(const cTextureCache&) = delete;

    // The texture for the picture path name (as for LoadTexture), loading it
    // without mipmaps and without clamping on first use. kNoTexture when the
    // picture cannot be loaded; nothing is cached then.
    unsigned int Acquire(const char* name);

    // Frees every entry and its name copy; deletes no texture.
    void Clear();

    const cTextureEntry* Entries() const { return entries; }

private:
    cTextureEntry* entries = nullptr;  // newest first
};
