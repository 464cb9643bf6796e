#pragma once
// One particle effect: its parameters, read from one section of a definition
// file, and its running state.
//
// An emitter takes its particles from the free list of the manager that owns it
// and gives them back there when they die, so a screen's effects share one pool
// and nothing is allocated while they run. Motion, colour and size follow in
// closed form from each particle's birth state and age, so an effect looks the
// same at any frame rate. All particles are drawn as squares facing the viewer of
// the current model-view matrix, or as points when the emitter has no picture.
//
// The parameters are public: screens move a burst between starts by writing
// pos, and the board tints the glow under a flame with the flame's end colours.
// Each parameter's key and its default stand in one table in Emitter.cpp: a new
// parameter is a member here and a line there.

#include <cstdint>

class cProfileText;
class cTextureCache;

struct cVector {
    double x, y, z;
};

struct cColor {
    double r, g, b, a;
};

// One particle record of a manager's pool; free or live in exactly one emitter.
struct cParticle {
    cParticle* next;    // in the manager's free list or an emitter's live list
    cVector origin;     // birth position, in the emitter's frame
    cVector position;   // at the last update
    cVector velocity;   // model units per ms
    int32_t birthTime;  // elapsed ms at emission
    uint32_t life;      // ms
    cColor startColor;
    cColor colorStep;  // per ms
    cColor color;      // at the last update
    double startSize;  // half the side of the square
    double sizeStep;   // per ms
    double size;       // at the last update
    uint32_t serial;   // counts the emitter's emissions: which share draws it
};

// The part of an effect's particles one drawing shows, for an effect drawn at
// so many places that drawing all of it at each would cost too much: every
// stride-th particle by its emission (those whose serial + offset is a whole
// multiple of stride), each standing in for stride of them. Each stands in by
// being `grow` times larger and giving the light or shade of the particles it
// stands for over its larger square: an added colour's alpha times stride /
// grow², a darkening colour c as 1 - (1 - c)^(stride / grow²), the shade of
// that many squares over each other. A stride of 1 draws every particle as it
// is.
struct cParticleShare {
    int stride = 1;
    int offset = 0;
    double grow = 1.0;
    bool darkening = false;  // the effect is drawn with the darkening blend
};

class cEmitter {
public:
    static constexpr int kNameLength = 10;

    // Every parameter at its default; the emitter is stopped. name is cut to
    // kNameLength characters.
    explicit cEmitter(const char* name);
    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;

    // Reads the parameters from [section] of fileName (relative to the working
    // folder), each key with its default. A missing file (or a name too long for
    // the game's path buffers) leaves the name and all defaults untouched. With a
    // cache, the "texture" key names the particle picture.
    void Load(const char* fileName, const char* section, cTextureCache* cache);

    // The same from a definition file already read (a manager reads each file
    // once for all of its sections). A key missing from profile, or the whole
    // section, gives the parameter's default.
    void Load(const cProfileText& profile, const char* section, cTextureCache* cache);

    // Starts a stopped emitter; a duration of 0 or more first replaces duration.
    // A running emitter is left untouched.
    void Start(int32_t newDuration = -1);

    // False only when the emitter is stopped and its last particle has died.
    bool IsAlive() const;

    // One frame: with advance, emit (when running), age and retire particles;
    // then draw every live particle (or the share's) under the current
    // model-view matrix. Without advance nothing moves, dies or is emitted.
    // freeList is the owning manager's.
    void Animate(cParticle*& freeList, bool advance, const cParticleShare& share = cParticleShare());

    // Running state.
    bool stopped;
    bool runEjector;
    cParticle* liveParticles;  // newest first
    int32_t liveCount;
    double owed;           // particles owed to emission, fractional
    unsigned int texture;  // kNoTexture: drawn as points
    int32_t lastTime;      // elapsed ms of the last emission step
    int32_t remaining;     // ms of emission left
    uint32_t emitted;      // particles emitted so far: the next one's serial
    cEmitter* next;        // in the manager's list
    char name[kNameLength + 1];

    // Parameters, named after the keys of the definition file.
    cVector pos;
    int32_t totalParticles;
    double rMin, rMax;
    double tMin, tMax;
    double pMin, pMax;
    double pitchMin, pitchMax;
    double yawMin, yawMax;
    double speedMin, speedMax;
    double emitsPerMsMin, emitsPerMsMax;
    double lifeMin, lifeMax;
    double startSizeMin, startSizeMax;
    double endSizeMin, endSizeMax;
    cColor startColorMin, startColorMax;
    cColor endColorMin, endColorMax;
    int32_t duration;  // ms after each start; 0 or less: endless
    cVector force;     // units per ms^2
    cVector ejectorPos;
    cVector ejectorPower;  // per ms of age, per axis

private:
    void Emit(cParticle*& freeList, int32_t now);
    void Draw(const cParticle& particle, const double* modelView, const cParticleShare& share) const;
};
