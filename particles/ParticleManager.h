#pragma once
// A screen's particle effects: its emitters, the one pool of particles they
// share and the pictures they use.
//
// The pool is one block allocated when the screen is built; emitters take their
// particles from the free list and give them back, so running the effects never
// allocates. Building a manager reseeds the program's random generator from the
// clock (or TORVANE_SEED, see ScreenSeed in Random.h), so every screen starts a
// fresh random sequence.

#include "particles/Emitter.h"
#include "particles/TextureCache.h"

#include <cstdint>
#include <memory>

class cParticleManager {
public:
    // A pool of capacity particles (none for a capacity of 0 or less).
    explicit cParticleManager(int32_t capacity);
    ~cParticleManager();
    cParticleManager(const cParticleManager&) = delete;
    cParticleManager& operator=(const cParticleManager&) = delete;

    // With an empty section, one emitter for every section of fileName, in file
    // order; otherwise one emitter for that section. Each new emitter goes to the
    // head of the list, so the list runs from the file's last section to its first.
    void Load(const char* fileName, const char* section);

    // The first emitter, newest first, whose (cut) name equals name byte for byte.
    cEmitter* Find(const char* name) const;

    // Animate of every emitter in list order, with this manager's free list.
    void Animate(bool advance);

    // Start of every emitter in list order.
    void StartAll(int32_t duration);

    const cEmitter* Emitters() const { return emitters; }
    cTextureCache& Textures() { return textures; }
    int32_t Capacity() const { return capacity; }

private:
    std::unique_ptr<cParticle[]> poolBlock;
    // Declared before the emitters, so the pictures outlive those drawing them.
    cTextureCache textures;
    cEmitter* emitters;  // newest first
    // Whether the destructor deletes the emitters: a manager owns the emitters its
    // files made, so it is set by every constructor.
    bool ownsEmitters;

public:
    // Head of the free particles; the board passes it to the emitters it draws.
    cParticle* freeList;

private:
    int32_t capacity;

    // profile, when given, is fileName already read.
    void Add(const char* fileName, const char* section, const cProfileText* profile = nullptr);
};
