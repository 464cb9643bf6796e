#include "particles/Emitter.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "particles/RandomBetween.h"
#include "services/Texture.h"
#include "particles/TextureCache.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Paths and values live in buffers of 260 characters: "./" and a name of at most
// 257 characters, or a value of at most 259.
constexpr std::size_t kPathBuffer = 260;
constexpr std::size_t kMaxFileName = kPathBuffer - 3;

constexpr double kFullTurn = 6.28318530717958647692;

bool MakePath(const char* fileName, std::string& path)
{
    if (!fileName || std::strlen(fileName) > kMaxFileName)
        return false;
    path = std::string("./") + fileName;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A real as the definition files write them: leading blanks, a sign, digits with
// an optional decimal point, an optional exponent. Whatever follows ends the
// number, and text that does not start one gives 0. Only that leading part is
// converted, so hexadecimal, infinities and not-a-number read as the digits
// before them (or 0), the same on every platform's library.
double ParseReal(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsDigit(*exponent)) {
            p = exponent;
            while (IsDigit(*p))
                ++p;
        }
    }
    char number[kPathBuffer];
    const std::size_t length = static_cast<std::size_t>(p - start);
    std::memcpy(number, start, length);
    number[length] = '\0';
    return std::atof(number);
}

// The parameters an effect's definition may set, each with the value it has
// when its key is missing (and before any definition is read). Vectors and
// colours are keys of their own per component: "pos.x", "startColorMin.a".
template <typename T>
struct ParameterKey {
    const char* key;
    T cEmitter::*member;
    T fallback;
};
using RealKey = ParameterKey<double>;
using IntKey = ParameterKey<int32_t>;
using VectorKey = ParameterKey<cVector>;
using ColorKey = ParameterKey<cColor>;

constexpr RealKey kRealKeys[] = {
    {"emitsPerMsMin", &cEmitter::emitsPerMsMin, 300},
    {"emitsPerMsMax", &cEmitter::emitsPerMsMax, 300},
    {"rMin", &cEmitter::rMin, 0},
    {"rMax", &cEmitter::rMax, 0},
    {"tMin", &cEmitter::tMin, 0},
    {"tMax", &cEmitter::tMax, 0},
    {"pMin", &cEmitter::pMin, 0},
    {"pMax", &cEmitter::pMax, 0},
    {"yawMin", &cEmitter::yawMin, 0},
    {"yawMax", &cEmitter::yawMax, kFullTurn},
    {"pitchMin", &cEmitter::pitchMin, 0},
    {"pitchMax", &cEmitter::pitchMax, kFullTurn},
    {"speedMin", &cEmitter::speedMin, 0.002},
    {"speedMax", &cEmitter::speedMax, 0.002},
    {"lifeMin", &cEmitter::lifeMin, 2800},
    {"lifeMax", &cEmitter::lifeMax, 2800},
    {"startSizeMin", &cEmitter::startSizeMin, 0.05},
    {"startSizeMax", &cEmitter::startSizeMax, 0.05},
    {"endSizeMin", &cEmitter::endSizeMin, 0.05},
    {"endSizeMax", &cEmitter::endSizeMax, 0.05},
};

constexpr IntKey kIntKeys[] = {
    {"totalParticles", &cEmitter::totalParticles, 300},
    {"duration", &cEmitter::duration, 0},
};

constexpr VectorKey kVectorKeys[] = {
    {"pos", &cEmitter::pos, {0, 0, 0}},
    {"force", &cEmitter::force, {0, -0.000001, 0}},
    {"ejectorPos", &cEmitter::ejectorPos, {0, 0, 0}},
    {"ejectorPower", &cEmitter::ejectorPower, {0.00035, 0.00035, 0.00035}},
};

constexpr ColorKey kColorKeys[] = {
    {"startColorMin", &cEmitter::startColorMin, {1, 0.3, 0.3, 1}},
    {"startColorMax", &cEmitter::startColorMax, {1, 0.4, 0.4, 1}},
    {"endColorMin", &cEmitter::endColorMin, {0, 0.3, 1, 0}},
    {"endColorMax", &cEmitter::endColorMax, {0, 0.4, 1, 0.5}},
};

// The pull toward ejectorPos is on only when "runEjector" reads exactly 1.
constexpr const char* kRunEjectorKey = "runEjector";
constexpr int kRunEjectorOn = 1;
constexpr int kRunEjectorFallback = 0;

template <typename T, std::size_t N>
void SetFallbacks(cEmitter& emitter, const ParameterKey<T> (&keys)[N])
{
    for (const ParameterKey<T>& k : keys)
        emitter.*k.member = k.fallback;
}

// [section] key as a real, cut to the value buffer first, or fallback when the
// key is missing.
double ReadReal(const cProfileText& profile, const char* section, const std::string& key, double fallback)
{
    char value[kPathBuffer];
    std::string_view text;
    if (!profile.Find(section, key.c_str(), text))
        return fallback;
    profile.GetString(section, key.c_str(), "", value, sizeof value);
    return ParseReal(value);
}

// The components of a vector or a colour, each read from the key's name with
// its suffix.
template <typename T>
struct Component {
    const char* suffix;
    double T::*member;
};
constexpr Component<cVector> kVectorParts[] = {{".x", &cVector::x}, {".y", &cVector::y}, {".z", &cVector::z}};
constexpr Component<cColor> kColorParts[] = {
    {".r", &cColor::r}, {".g", &cColor::g}, {".b", &cColor::b}, {".a", &cColor::a}};

template <typename T, std::size_t N>
void ReadComponents(const cProfileText& profile, const char* section, const ParameterKey<T>& key,
                    const Component<T> (&parts)[N], T& value)
{
    for (const Component<T>& part : parts)
        value.*part.member = ReadReal(profile, section, std::string(key.key) + part.suffix, key.fallback.*part.member);
}

// A drawn life in whole ms: truncated toward zero and taken as an unsigned 32-bit
// number, as the emitter's clock arithmetic is. Values that are not numbers give 0.
uint32_t ToLife(double drawn)
{
    if (!std::isfinite(drawn))
        return 0;
    double whole = std::fmod(std::trunc(drawn), 4294967296.0);
    if (whole < 0)
        whole += 4294967296.0;
    return static_cast<uint32_t>(whole);
}

// Differences of elapsed-time readings wrap as the 32-bit clock does.
int32_t TimeDifference(int32_t later, int32_t earlier)
{
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace

cEmitter::cEmitter(const char* newName)
    : stopped(true)
    , runEjector(kRunEjectorFallback == kRunEjectorOn)
    , liveParticles(nullptr)
    , liveCount(0)
    , owed(0)
    , texture(kNoTexture)
    , lastTime(0)
    , remaining(0)
    , emitted(0)
    , next(nullptr)
    , name{}
{
    if (newName)
        std::strncpy(name, newName, kNameLength);
    name[kNameLength] = '\0';
    SetFallbacks(*this, kRealKeys);
    SetFallbacks(*this, kIntKeys);
    SetFallbacks(*this, kVectorKeys);
    SetFallbacks(*this, kColorKeys);
}

void cEmitter::Load(const char* fileName, const char* section, cTextureCache* cache)
{
    std::string path;
    if (!MakePath(fileName, path) || !FileExists(path.c_str()))
        return;
    Load(cProfileText::FromFile(path.c_str()), section, cache);
}

void cEmitter::Load(const cProfileText& profile, const char* section, cTextureCache* cache)
{
    if (!section)
        section = "";

    std::strncpy(name, section, kNameLength);
    name[kNameLength] = '\0';

    if (cache) {
        char picture[kPathBuffer];
        profile.GetString(section, "texture", "", picture, sizeof picture);
        texture = cache->Acquire(picture);
    }

    for (const RealKey& k : kRealKeys)
        this->*k.member = ReadReal(profile, section, k.key, k.fallback);
    for (const IntKey& k : kIntKeys)
        this->*k.member = profile.GetInt(section, k.key, k.fallback);
    for (const VectorKey& k : kVectorKeys)
        ReadComponents(profile, section, k, kVectorParts, this->*k.member);
    for (const ColorKey& k : kColorKeys)
        ReadComponents(profile, section, k, kColorParts, this->*k.member);
    runEjector = profile.GetInt(section, kRunEjectorKey, kRunEjectorFallback) == kRunEjectorOn;
}

void cEmitter::Start(int32_t newDuration)
{
    if (!stopped)
        return;
    owed = 0;
    if (newDuration >= 0)
        duration = newDuration;
    remaining = duration;
    lastTime = TimeDifference(ElapsedMilliseconds(), 1);
    stopped = false;
}

bool cEmitter::IsAlive() const
{
    return !stopped || liveParticles != nullptr;
}

void cEmitter::Emit(cParticle*& freeList, int32_t now)
{
    cParticle* p = freeList;
    freeList = p->next;
    p->next = liveParticles;
    liveParticles = p;

    // The draws come in this order so that a seeded run replays exactly.
    const double r = RandomBetween(rMin, rMax);
    const double theta = RandomBetween(tMin, tMax);
    const double phi = RandomBetween(pMin, pMax);
    p->origin.x = pos.x + r * std::sin(theta) * std::cos(phi);
    p->origin.y = pos.y + r * std::sin(theta) * std::sin(phi);
    p->origin.z = pos.z + r * std::cos(theta);

    const double yaw = RandomBetween(yawMin, yawMax);
    const double pitch = RandomBetween(pitchMin, pitchMax);
    const double speed = RandomBetween(speedMin, speedMax);
    p->velocity.x = speed * std::cos(yaw) * std::sin(pitch);
    p->velocity.y = speed * std::sin(yaw);
    p->velocity.z = speed * std::cos(yaw) * std::cos(pitch);

    cColor start;
    start.r = RandomBetween(startColorMin.r, startColorMax.r);
    start.g = RandomBetween(startColorMin.g, startColorMax.g);
    start.b = RandomBetween(startColorMin.b, startColorMax.b);
    start.a = RandomBetween(startColorMin.a, startColorMax.a);
    const double startSize = RandomBetween(startSizeMin, startSizeMax);
    const double endSize = RandomBetween(endSizeMin, endSizeMax);

    p->birthTime = now;
    p->serial = emitted++;
    p->life = ToLife(RandomBetween(lifeMin, lifeMax));
    const double life = static_cast<double>(p->life);

    cColor end;
    end.r = RandomBetween(endColorMin.r, endColorMax.r);
    end.g = RandomBetween(endColorMin.g, endColorMax.g);
    end.b = RandomBetween(endColorMin.b, endColorMax.b);
    end.a = RandomBetween(endColorMin.a, endColorMax.a);
    p->colorStep.r = (end.r - start.r) / life;
    p->colorStep.g = (end.g - start.g) / life;
    p->colorStep.b = (end.b - start.b) / life;
    p->colorStep.a = (end.a - start.a) / life;

    p->startColor = start;
    p->startSize = startSize;
    p->sizeStep = (endSize - startSize) / life;
    ++liveCount;
}

void cEmitter::Draw(const cParticle& p, const double* m, const cParticleShare& share) const
{
    double size = p.size;
    if (share.stride > 1) {
        if ((p.serial + static_cast<uint32_t>(share.offset)) % static_cast<uint32_t>(share.stride) != 0)
            return;
        // Standing in for `share.stride` particles over a square grow² times
        // as large: the light or shade of stride / grow² of them.
        const double count = share.stride / (share.grow * share.grow);
        size *= share.grow;
        if (share.darkening) {
            const auto shade = [count](double c) { return 1.0 - std::pow(1.0 - std::clamp(c, 0.0, 1.0), count); };
            glColor4d(shade(p.color.r), shade(p.color.g), shade(p.color.b), p.color.a);
        } else {
            glColor4d(p.color.r, p.color.g, p.color.b, std::min(1.0, p.color.a * count));
        }
    } else {
        glColor4d(p.color.r, p.color.g, p.color.b, p.color.a);
    }
    const cVector& c = p.position;
    if (texture == kNoTexture) {
        glVertex3d(c.x, c.y, c.z);
        return;
    }
    // The first two rows of the model-view's rotation are the viewer's right and
    // up directions in the emitter's frame.
    const double rx = m[0] * size, ry = m[4] * size, rz = m[8] * size;
    const double ux = m[1] * size, uy = m[5] * size, uz = m[9] * size;
    glTexCoord2d(0, 0);
    glVertex3d(c.x - rx - ux, c.y - ry - uy, c.z - rz - uz);
    glTexCoord2d(1, 0);
    glVertex3d(c.x + rx - ux, c.y + ry - uy, c.z + rz - uz);
    glTexCoord2d(1, 1);
    glVertex3d(c.x + rx + ux, c.y + ry + uy, c.z + rz + uz);
    glTexCoord2d(0, 1);
    glVertex3d(c.x - rx + ux, c.y - ry + uy, c.z - rz + uz);
}

void cEmitter::Animate(cParticle*& freeList, bool advance, const cParticleShare& share)
{
    const int32_t now = ElapsedMilliseconds();

    if (advance && !stopped) {
        int32_t dt = TimeDifference(now, lastTime);
        if (remaining > 0) {
            const int64_t left = static_cast<int64_t>(remaining) - dt;
            if (left <= 0) {
                // The last step emits only for the time that was left.
                dt = remaining;
                stopped = true;
            }
            remaining = left < INT32_MIN ? INT32_MIN : left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
        }
        double rate = RandomBetween(emitsPerMsMin, emitsPerMsMax);
        if (rate < 0)
            rate = 0;  // a negative rate emits nothing, and owes nothing either
        owed += rate * static_cast<double>(static_cast<uint32_t>(dt));
        if (owed > totalParticles)
            owed = totalParticles;

        // Each particle emitted lowers the bound: a step pays out about half of
        // what is owed and carries the rest, which smooths bursts after long frames.
        if (owed >= 1) {
            for (int emittedNow = 0;;) {
                if (liveCount >= totalParticles || !freeList)
                    break;
                Emit(freeList, now);
                owed -= 1;
                ++emittedNow;
                if (emittedNow >= std::trunc(owed))
                    break;
            }
        }
        lastTime = now;
    }

    if (!liveParticles)
        return;

    double modelView[16] = {};
    if (texture == kNoTexture) {
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_POINTS);
    } else {
        glPushMatrix();
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
    }

    cParticle** link = &liveParticles;
    while (cParticle* p = *link) {
        if (advance) {
            const uint32_t age = static_cast<uint32_t>(TimeDifference(now, p->birthTime));
            if (age >= p->life) {
                // Back to the pool; drawn one last time as it was last computed. A
                // particle of no life was never computed and is not drawn.
                *link = p->next;
                p->next = freeList;
                freeList = p;
                --liveCount;
                if (p->life >= 1)
                    Draw(*p, modelView, share);
                continue;
            }
            const double t = static_cast<double>(age);
            p->position.x = p->origin.x + t * (p->velocity.x + 0.5 * force.x * (t + 1));
            p->position.y = p->origin.y + t * (p->velocity.y + 0.5 * force.y * (t + 1));
            p->position.z = p->origin.z + t * (p->velocity.z + 0.5 * force.z * (t + 1));
            if (runEjector) {
                p->position.x += t * ejectorPower.x * (ejectorPos.x - p->position.x);
                p->position.y += t * ejectorPower.y * (ejectorPos.y - p->position.y);
                p->position.z += t * ejectorPower.z * (ejectorPos.z - p->position.z);
            }
            p->color.r = p->startColor.r + t * p->colorStep.r;
            p->color.g = p->startColor.g + t * p->colorStep.g;
            p->color.b = p->startColor.b + t * p->colorStep.b;
            p->color.a = p->startColor.a + t * p->colorStep.a;
            p->size = p->startSize + t * p->sizeStep;
        }
        Draw(*p, modelView, share);
        link = &p->next;
    }

    glEnd();
    if (texture == kNoTexture)
        glEnable(GL_TEXTURE_2D);
    else
        glPopMatrix();
}
