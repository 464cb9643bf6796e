/*
 * Turns sections of a definition file into a linked list of emitters and runs them against one
 * fixed block of particles. Load creates emitters through Add, StartAll sets them emitting, and
 * Animate hands each the same free list, so emitters nearer the head draw on the pool first.
 */
#include "particles/ParticleManager.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Random.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxFileName = 257;  // "./" + name in 260 characters
constexpr std::size_t kSectionNamesBuffer = 2600;

}  // namespace

cParticleManager::cParticleManager(int32_t newCapacity)
    : emitters(nullptr)
    , ownsEmitters(true)
    , freeList(nullptr)
    , capacity(newCapacity > 0 ? newCapacity : 0)
{
    SeedRandom(ScreenSeed(static_cast<unsigned int>(ElapsedMilliseconds())));
    if (capacity > 0) {
        poolBlock.reset(new cParticle[static_cast<std::size_t>(capacity)]);
        // new[] leaves the records unset, so every link is written here: a capacity of 3 gives 0
        // to 1 to 2, then null.
        for (int32_t k = 0; k + 1 < capacity; ++k)
            poolBlock[k].next = &poolBlock[k + 1];
        poolBlock[capacity - 1].next = nullptr;
        freeList = &poolBlock[0];
    }
}

cParticleManager::~cParticleManager()
{
    // The pool, then the particle pictures, go after the emitters.
    while (ownsEmitters && emitters) {
        cEmitter* emitter = emitters;
        emitters = emitter->next;
        delete emitter;
    }
}

void cParticleManager::Add(const char* fileName, const char* section, const cProfileText* profile)
{
    cEmitter* emitter = new cEmitter("");
    // Linked before loading, so a missing file still leaves an emitter here, with an empty name
    // and default parameters.
    emitter->next = emitters;
    emitters = emitter;
    if (profile)
        emitter->Load(*profile, section, &textures);
    else
        emitter->Load(fileName, section, &textures);
}

void cParticleManager::Load(const char* fileName, const char* section)
{
    if (section && section[0] != '\0') {
        Add(fileName, section);
        return;
    }
    if (!fileName || std::strlen(fileName) > kMaxFileName)
        return;
    const std::string path = std::string("./") + fileName;
    // One read of the file for all of its sections.
    const cProfileText profile = cProfileText::FromFile(path.c_str());
    char names[kSectionNamesBuffer];
    profile.GetSectionNames(names, sizeof names);
    // Names lie end to end and an empty one ends the list: "A\0B\0\0" adds A, then B.
    for (const char* name = names; *name; name += std::strlen(name) + 1)
        Add(fileName, name, &profile);
}

cEmitter* cParticleManager::Find(const char* name) const
{
    if (!name)
        return nullptr;
    // Stored names hold at most 10 characters, so a longer name matches nothing.
    for (cEmitter* emitter = emitters; emitter; emitter = emitter->next)
        if (std::strcmp(emitter->name, name) == 0)
            return emitter;
    return nullptr;
}

void cParticleManager::Animate(bool advance)
{
    // Particles retired by one emitter can be emitted again by a later one in the same pass.
    for (cEmitter* emitter = emitters; emitter; emitter = emitter->next)
        emitter->Animate(freeList, advance);
}

void cParticleManager::StartAll(int32_t duration)
{
    for (cEmitter* emitter = emitters; emitter; emitter = emitter->next)
        emitter->Start(duration);
}
