// Reading particle definition files: list order, names, defaults, every key,
// missing files and sections, and the random helpers the emitters draw from.

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "particles/ParticleManager.h"
#include "platform/Random.h"
#include "particles/RandomBetween.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test writes its definition files under a directory of its own and loads them by the same
// relative paths. The clock stands at 0 unless a test moves it, which matters because a manager
// seeds the random generator from it.
class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        SetManualClock(0);
    }
    void TearDown() override { UseRealClock(); }

    std::vector<std::string> Names(const cParticleManager& manager) const
    {
        std::vector<std::string> names;
        for (const cEmitter* e = manager.Emitters(); e; e = e->next)
            names.push_back(e->name);
        return names;
    }

    cTempDir dir;
};

// Holds only for an emitter that has never been started or stepped, since stopped, owed and the
// live list are checked along with the parameters. The tests use it for a bare constructed
// emitter, an empty section, a missing section and a missing file, which must all agree.
void ExpectDefaults(const cEmitter& e)
{
    EXPECT_TRUE(e.stopped);
    EXPECT_FALSE(e.runEjector);
    EXPECT_EQ(e.liveParticles, nullptr);
    EXPECT_EQ(e.liveCount, 0);
    EXPECT_EQ(e.owed, 0.0);
    EXPECT_EQ(e.texture, kNoTexture);
    EXPECT_EQ(e.pos.x, 0.0);
    EXPECT_EQ(e.pos.y, 0.0);
    EXPECT_EQ(e.pos.z, 0.0);
    EXPECT_EQ(e.totalParticles, 300);
    EXPECT_EQ(e.emitsPerMsMin, 300.0);
    EXPECT_EQ(e.emitsPerMsMax, 300.0);
    EXPECT_EQ(e.duration, 0);
    // yawMax and pitchMax are left out here: they default to a full turn, two pi, while both
    // minimums stay at 0.
    for (double v : {e.rMin, e.rMax, e.tMin, e.tMax, e.pMin, e.pMax, e.yawMin, e.pitchMin})
        EXPECT_EQ(v, 0.0);
    EXPECT_DOUBLE_EQ(e.yawMax, 6.283185307179586);
    EXPECT_DOUBLE_EQ(e.pitchMax, 6.283185307179586);
    EXPECT_EQ(e.speedMin, 0.002);
    EXPECT_EQ(e.speedMax, 0.002);
    EXPECT_EQ(e.lifeMin, 2800.0);
    EXPECT_EQ(e.lifeMax, 2800.0);
    for (double v : {e.startSizeMin, e.startSizeMax, e.endSizeMin, e.endSizeMax})
        EXPECT_EQ(v, 0.05);
    EXPECT_EQ(e.startColorMin.r, 1.0);
    EXPECT_EQ(e.startColorMin.g, 0.3);
    EXPECT_EQ(e.startColorMin.b, 0.3);
    EXPECT_EQ(e.startColorMin.a, 1.0);
    EXPECT_EQ(e.startColorMax.r, 1.0);
    EXPECT_EQ(e.startColorMax.g, 0.4);
    EXPECT_EQ(e.startColorMax.b, 0.4);
    EXPECT_EQ(e.startColorMax.a, 1.0);
    EXPECT_EQ(e.endColorMin.r, 0.0);
    EXPECT_EQ(e.endColorMin.g, 0.3);
    EXPECT_EQ(e.endColorMin.b, 1.0);
    EXPECT_EQ(e.endColorMin.a, 0.0);
    EXPECT_EQ(e.endColorMax.r, 0.0);
    EXPECT_EQ(e.endColorMax.g, 0.4);
    EXPECT_EQ(e.endColorMax.b, 1.0);
    EXPECT_EQ(e.endColorMax.a, 0.5);
    EXPECT_EQ(e.force.x, 0.0);
    EXPECT_EQ(e.force.y, -0.000001);
    EXPECT_EQ(e.force.z, 0.0);
    EXPECT_EQ(e.ejectorPos.x, 0.0);
    EXPECT_EQ(e.ejectorPos.y, 0.0);
    EXPECT_EQ(e.ejectorPos.z, 0.0);
    EXPECT_EQ(e.ejectorPower.x, 0.00035);
    EXPECT_EQ(e.ejectorPower.y, 0.00035);
    EXPECT_EQ(e.ejectorPower.z, 0.00035);
}

TEST_F(DefinitionTest, SectionsAreListedLastFirst)
{
    dir.Write("F/I/Three.ini", "[First]\n[Second]\ntotalParticles=2\n[Third]\n");
    cParticleManager manager(1000);
    // An empty section name asks for every section of the file. Each new emitter goes to the head
    // of the list, which turns First, Second, Third round.
    manager.Load("F/I/Three.ini", "");
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(manager.Find("Second")->totalParticles, 2);
}

TEST_F(DefinitionTest, NamesAreCutToTenCharactersAndTheLaterOneIsFound)
{
    dir.Write("F/I/Long.ini", "[ExplosionBig]\ntotalParticles=1\n[ExplosionSmall]\ntotalParticles=2\n");
    cParticleManager manager(1000);
    manager.Load("F/I/Long.ini", "");
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"ExplosionS", "ExplosionB"}));

    // Both were read from their full section names.
    EXPECT_EQ(manager.Find("ExplosionB")->totalParticles, 1);
    EXPECT_EQ(manager.Find("ExplosionS")->totalParticles, 2);
    // Find compares with the stored, cut name, so the full section name of 14 characters matches
    // nothing.
    EXPECT_EQ(manager.Find("ExplosionSmall"), nullptr);
}

TEST_F(DefinitionTest, TwoSectionsWithTheSameCutNameFindTheLaterOne)
{
    dir.Write("F/I/Same.ini", "[FlameEffectA]\ntotalParticles=1\n[FlameEffectB]\ntotalParticles=2\n");
    cParticleManager manager(1000);
    manager.Load("F/I/Same.ini", "");
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"FlameEffec", "FlameEffec"}));
    // Both emitters stay in the list under one name. Find returns the one nearer the head, which
    // was read last, so the value is 2 and the earlier emitter can be reached only by walking the
    // list.
    EXPECT_EQ(manager.Find("FlameEffec")->totalParticles, 2);
    EXPECT_EQ(manager.Find("FlameEffectA"), nullptr);
}

TEST_F(DefinitionTest, FindComparesCase)
{
    dir.Write("F/I/Game.ini", "[Smoke]\n");
    cParticleManager manager(1000);
    manager.Load("F/I/Game.ini", "");
    EXPECT_NE(manager.Find("Smoke"), nullptr);
    EXPECT_EQ(manager.Find("smoke"), nullptr);
    EXPECT_EQ(manager.Find("SMOKE"), nullptr);
    // An empty name is not a wildcard for Find, unlike for Load.
    EXPECT_EQ(manager.Find(""), nullptr);
}

TEST_F(DefinitionTest, EmptySectionGivesEveryDefault)
{
    dir.Write("F/I/Empty.ini", "[Empty]\n");
    cParticleManager manager(1000);
    manager.Load("F/I/Empty.ini", "");
    const cEmitter* e = manager.Find("Empty");
    ASSERT_NE(e, nullptr);
    ExpectDefaults(*e);

    cEmitter constructed("Constructed");
    ExpectDefaults(constructed);
}

TEST_F(DefinitionTest, EveryKeyIsRead)
{
    // Each value differs from its key's default, so a key that is skipped or misspelt in the
    // reader shows up as a failed comparison.
    dir.Write("F/I/All.ini", "[All]\n"
                             "pos.x=1\npos.y=2\npos.z=3\n"
                             "totalParticles=44\nemitsPerMsMin=0.5\nemitsPerMsMax=0.75\nduration=1234\n"
                             "rMin=0.1\nrMax=0.2\ntMin=0.3\ntMax=0.4\npMin=0.5\npMax=0.6\n"
                             "yawMin=0.7\nyawMax=0.8\npitchMin=0.9\npitchMax=1.1\n"
                             "speedMin=0.001\nspeedMax=0.003\nlifeMin=100\nlifeMax=200\n"
                             "startSizeMin=0.01\nstartSizeMax=0.02\nendSizeMin=0.03\nendSizeMax=0.04\n"
                             "startColorMin.r=0.11\nstartColorMin.g=0.12\nstartColorMin.b=0.13\nstartColorMin.a=0.14\n"
                             "startColorMax.r=0.21\nstartColorMax.g=0.22\nstartColorMax.b=0.23\nstartColorMax.a=0.24\n"
                             "endColorMin.r=0.31\nendColorMin.g=0.32\nendColorMin.b=0.33\nendColorMin.a=0.34\n"
                             "endColorMax.r=0.41\nendColorMax.g=0.42\nendColorMax.b=0.43\nendColorMax.a=0.44\n"
                             "force.x=0.00001\nforce.y=0.00002\nforce.z=0.00003\n"
                             "ejectorPos.x=4\nejectorPos.y=5\nejectorPos.z=6\n"
                             "ejectorPower.x=0.0001\nejectorPower.y=0.0002\nejectorPower.z=0.0003\n"
                             "runEjector=1\n");
    cParticleManager manager(1000);
    manager.Load("F/I/All.ini", "All");
    const cEmitter* e = manager.Find("All");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->stopped);
    EXPECT_EQ(e->texture, kNoTexture);
    EXPECT_EQ(e->pos.x, 1.0);
    EXPECT_EQ(e->pos.y, 2.0);
    EXPECT_EQ(e->pos.z, 3.0);
    EXPECT_EQ(e->totalParticles, 44);
    EXPECT_EQ(e->emitsPerMsMin, 0.5);
    EXPECT_EQ(e->emitsPerMsMax, 0.75);
    EXPECT_EQ(e->duration, 1234);
    EXPECT_EQ(e->rMin, 0.1);
    EXPECT_EQ(e->rMax, 0.2);
    EXPECT_EQ(e->tMin, 0.3);
    EXPECT_EQ(e->tMax, 0.4);
    EXPECT_EQ(e->pMin, 0.5);
    EXPECT_EQ(e->pMax, 0.6);
    EXPECT_EQ(e->yawMin, 0.7);
    EXPECT_EQ(e->yawMax, 0.8);
    EXPECT_EQ(e->pitchMin, 0.9);
    EXPECT_EQ(e->pitchMax, 1.1);
    EXPECT_EQ(e->speedMin, 0.001);
    EXPECT_EQ(e->speedMax, 0.003);
    EXPECT_EQ(e->lifeMin, 100.0);
    EXPECT_EQ(e->lifeMax, 200.0);
    EXPECT_EQ(e->startSizeMin, 0.01);
    EXPECT_EQ(e->startSizeMax, 0.02);
    EXPECT_EQ(e->endSizeMin, 0.03);
    EXPECT_EQ(e->endSizeMax, 0.04);
    const cColor colors[4] = {e->startColorMin, e->startColorMax, e->endColorMin, e->endColorMax};
    for (int i = 0; i < 4; ++i) {
        // The colour values follow a pattern: set i starts at 0.1 * (i + 1) and r, g, b, a add
        // 0.01 to 0.04, so i = 2 and b give 0.33 for endColorMin.b. The sums can differ from the
        // parsed decimals in the last bits, hence the comparison with a small tolerance.
        const double base = 0.1 * (i + 1);
        EXPECT_DOUBLE_EQ(colors[i].r, base + 0.01) << i;
        EXPECT_DOUBLE_EQ(colors[i].g, base + 0.02) << i;
        EXPECT_DOUBLE_EQ(colors[i].b, base + 0.03) << i;
        EXPECT_DOUBLE_EQ(colors[i].a, base + 0.04) << i;
    }
    EXPECT_EQ(e->force.x, 0.00001);
    EXPECT_EQ(e->force.y, 0.00002);
    EXPECT_EQ(e->force.z, 0.00003);
    EXPECT_EQ(e->ejectorPos.x, 4.0);
    EXPECT_EQ(e->ejectorPos.y, 5.0);
    EXPECT_EQ(e->ejectorPos.z, 6.0);
    EXPECT_EQ(e->ejectorPower.x, 0.0001);
    EXPECT_EQ(e->ejectorPower.y, 0.0002);
    EXPECT_EQ(e->ejectorPower.z, 0.0003);
    EXPECT_TRUE(e->runEjector);
}

// Every parameter of an emitter, in a fixed order, to compare two emitters whole.
std::vector<double> Parameters(const cEmitter& e)
{
    // Name, texture and the running state are left out, so emitters read in different ways under
    // different names can still be compared. Integers and the flag become doubles without loss,
    // and a new parameter is compared only once it is added here.
    std::vector<double> all = {e.pos.x,
                               e.pos.y,
                               e.pos.z,
                               double(e.totalParticles),
                               e.rMin,
                               e.rMax,
                               e.tMin,
                               e.tMax,
                               e.pMin,
                               e.pMax,
                               e.pitchMin,
                               e.pitchMax,
                               e.yawMin,
                               e.yawMax,
                               e.speedMin,
                               e.speedMax,
                               e.emitsPerMsMin,
                               e.emitsPerMsMax,
                               e.lifeMin,
                               e.lifeMax,
                               e.startSizeMin,
                               e.startSizeMax,
                               e.endSizeMin,
                               e.endSizeMax,
                               double(e.duration),
                               double(e.runEjector)};
    for (const cColor& c : {e.startColorMin, e.startColorMax, e.endColorMin, e.endColorMax})
        all.insert(all.end(), {c.r, c.g, c.b, c.a});
    for (const cVector& v : {e.force, e.ejectorPos, e.ejectorPower})
        all.insert(all.end(), {v.x, v.y, v.z});
    return all;
}

TEST_F(DefinitionTest, AFileIsReadOnceForAllItsSectionsAndGivesWhatEachSectionReadAloneGives)
{
    // Glow appears twice: the first one counts, so totalParticles is 12, not 99, and the list
    // holds only one Glow. The odd keys of smoke, with a negative value, other case, trailing
    // letters, an empty value and a plus sign, make the two ways of reading agree on awkward input
    // too.
    dir.Write("F/I/Two.ini",
              "[Glow]\ntotalParticles=12\npos.y=0.5\nstartColorMax.a=0.25\nrunEjector=1\nforce.x=1e-6\n"
              "; a comment\n[smoke]\nlifeMin=-3\nLIFEMAX=12abc\nyawMax=\nduration=+40\nejectorPower.z=2\n"
              "[Glow]\ntotalParticles=99\n");
    const size_t before = ProfileFileReads();
    cParticleManager all(1000);
    all.Load("F/I/Two.ini", "");
    EXPECT_EQ(ProfileFileReads(), before + 1);
    ASSERT_EQ(Names(all), (std::vector<std::string>{"smoke", "Glow"}));

    for (const char* name : {"Glow", "smoke"}) {
        // This emitter reads one section by itself, without a manager, and serves as the yardstick
        // for the same section read along with the others.
        cEmitter alone("");
        alone.Load("F/I/Two.ini", name, nullptr);
        EXPECT_EQ(Parameters(*all.Find(name)), Parameters(alone)) << name;
    }
    EXPECT_EQ(all.Find("Glow")->totalParticles, 12);
    EXPECT_EQ(all.Find("smoke")->yawMax, 0.0) << "present but empty reads as 0, not as the default";
    EXPECT_EQ(all.Find("smoke")->duration, 40);
}

TEST_F(DefinitionTest, RealsAreReadAsAtofReadsThem)
{
    // The longest number at the start of the text counts and the rest is dropped: 1.5e-3xyz gives
    // 0.0015, 3,75 stops at the comma and gives 3, and 2e+ gives 2 because an exponent without
    // digits is not part of it. Text with no number at the start gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5e-3xyz", 0.0015},
        {"abc", 0.0},
        {"-.5", -0.5},
        {"+2", 2.0},
        {"3,75", 3.0},
        {"", 0.0},
        {"  7 8", 7.0},
        {"1.e3", 1000.0},
        {"2e+", 2.0},
        {"-", 0.0},
        {".", 0.0},
        // Only blanks, sign, digits, decimal point and exponent make a number:
        // hexadecimal, infinities and not-a-number are not read.
        {"0x10", 0.0},
        {"0x1p3", 0.0},
        {"inf", 0.0},
        {"-Infinity", 0.0},
        {"nan", 0.0},
        {"NAN(1)", 0.0},
    };
    for (const auto& c : cases) {
        dir.Write("F/I/Real.ini", std::string("[R]\npos.x=") + c.text + "\n");
        cParticleManager manager(10);
        manager.Load("F/I/Real.ini", "R");
        EXPECT_DOUBLE_EQ(manager.Find("R")->pos.x, c.value) << '"' << c.text << '"';
    }
}

TEST_F(DefinitionTest, IntegerKeys)
{
    // Reading stops at the decimal point, so 1.9 gives 1. runEjector is on only for exactly 1: 2
    // and -5 give false.
    const struct {
        const char* text;
        int duration;
        bool runEjector;
    } cases[] = {
        {"1", 1, true}, {"2", 2, false}, {"0", 0, false}, {"-5", -5, false}, {"1.9", 1, true}, {"x", 0, false},
    };
    for (const auto& c : cases) {
        dir.Write("F/I/Int.ini", std::string("[I]\nduration=") + c.text + "\nrunEjector=" + c.text + "\n");
        cParticleManager manager(10);
        manager.Load("F/I/Int.ini", "I");
        EXPECT_EQ(manager.Find("I")->duration, c.duration) << c.text;
        EXPECT_EQ(manager.Find("I")->runEjector, c.runEjector) << c.text;
    }
}

TEST_F(DefinitionTest, MissingFileGivesNoEmitterOrOneNamelessOne)
{
    cParticleManager all(1000);
    all.Load("F/I/Missing.ini", "");
    EXPECT_EQ(all.Emitters(), nullptr);

    cParticleManager one(1000);
    // When a section is asked for by name, an emitter is added even though the file is missing.
    // Its name stays empty, so Find with the requested name returns null and the caller cannot
    // reach it that way.
    one.Load("F/I/Missing.ini", "Smoke");
    ASSERT_NE(one.Emitters(), nullptr);
    EXPECT_EQ(one.Emitters()->next, nullptr);
    EXPECT_STREQ(one.Emitters()->name, "");
    ExpectDefaults(*one.Emitters());
    EXPECT_EQ(one.Find("Smoke"), nullptr);
}

TEST_F(DefinitionTest, MissingSectionOfAnExistingFileKeepsItsNameAndDefaults)
{
    dir.Write("F/I/Game.ini", "[Torvane]\ntotalParticles=5\n");
    cParticleManager manager(1000);
    // The file can be read but has no such section: the emitter gets the requested name, unlike
    // with a missing file, where it has none.
    manager.Load("F/I/Game.ini", "Smoke");
    const cEmitter* e = manager.Find("Smoke");
    ASSERT_NE(e, nullptr);
    ExpectDefaults(*e);
}

TEST_F(DefinitionTest, LoadsAccumulate)
{
    dir.Write("F/I/A.ini", "[A1]\n[A2]\n");
    dir.Write("F/I/B.ini", "[B1]\n");
    cParticleManager manager(1000);
    manager.Load("F/I/A.ini", "");
    manager.Load("F/I/B.ini", "");
    manager.Load("F/I/A.ini", "A1");
    // Read from the right: A1 and A2, then B1, then A1 once more. Loading a section again adds a
    // second emitter and leaves the first in place.
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"A1", "B1", "A2", "A1"}));
}

TEST_F(DefinitionTest, FileNamesBeyondThePathBufferCountAsMissing)
{
    // "./" and the name must fit 260 characters: 257 is the longest name read.
    auto NameOfLength = [](std::size_t length) {
        std::string name;
        // Directories of 98 characters keep each path component short enough for the file system.
        // For 257 two of them take 198 characters with their slashes, and the file name fills the
        // remaining 59: 55 letters and .ini.
        while (name.size() + 100 < length)
            name += std::string(98, 'd') + "/";
        name += std::string(length - name.size() - 4, 'f') + ".ini";
        return name;
    };
    const std::string longest = NameOfLength(257);
    const std::string tooLong = NameOfLength(258);
    ASSERT_EQ(longest.size(), 257u);
    ASSERT_EQ(tooLong.size(), 258u);
    dir.Write(longest, "[Fits]\ntotalParticles=7\n");
    dir.Write(tooLong, "[Fits]\ntotalParticles=7\n");

    cParticleManager fits(10);
    fits.Load(longest.c_str(), "");
    ASSERT_NE(fits.Find("Fits"), nullptr);
    EXPECT_EQ(fits.Find("Fits")->totalParticles, 7);

    cParticleManager all(10);
    all.Load(tooLong.c_str(), "");
    EXPECT_EQ(all.Emitters(), nullptr);

    cParticleManager one(10);
    one.Load(tooLong.c_str(), "Fits");
    ASSERT_NE(one.Emitters(), nullptr);
    EXPECT_STREQ(one.Emitters()->name, "");
    EXPECT_EQ(one.Emitters()->totalParticles, 300);
}

TEST_F(DefinitionTest, PoolIsOneLinkedBlock)
{
    // The free list runs through the block in address order with one record for each unit of
    // capacity. Capacities of 0 and below give an empty list.
    for (int capacity : {0, 1, 3, 1000}) {
        cParticleManager manager(capacity);
        int count = 0;
        const cParticle* previous = nullptr;
        for (const cParticle* p = manager.freeList; p; p = p->next) {
            if (previous) {
                EXPECT_EQ(p, previous + 1) << "records follow one another in the block";
            }
            previous = p;
            ++count;
        }
        EXPECT_EQ(count, capacity);
    }
    cParticleManager negative(-4);
    EXPECT_EQ(negative.freeList, nullptr);
}

// The generator's formula, written out independently.
struct Replica {
    // Unsigned arithmetic wraps at 32 bits, which the formula needs; with a signed state overflow
    // would be undefined. A draw is bits 16 to 30 of the new state: state 0 becomes 2531011, and
    // shifted right by 16 that gives 38.
    unsigned int state;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 32767u);
    }
};

TEST_F(DefinitionTest, ManagerReseedsTheGeneratorFromTheClock)
{
    SetManualClock(123456);
    // Seeding with 99 first makes sure that the draws below can match the replica only if the
    // constructor seeds again from the clock, here 123456.
    SeedRandom(99);
    cParticleManager manager(10);
    Replica replica{123456};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NextRandom(), replica.Next());
}

TEST_F(DefinitionTest, RandomBetweenFollowsTheGenerator)
{
    EXPECT_EQ(RandomBetween(2, 2), 2.0);

    const unsigned int seed = 2024;
    SeedRandom(seed);
    Replica replica{seed};
    for (int i = 0; i < 200; ++i) {
        const int k = replica.Next();
        // Both ranges take turns on one sequence, so each call must use exactly one draw. From 0
        // to 1 the value is compared exactly; from -3 to 5 rounding may depend on the order of the
        // operations, so a small tolerance is allowed.
        if (i % 2 == 0)
            EXPECT_EQ(RandomBetween(0, 1), k / 32767.0) << "seed " << seed << " draw " << i;
        else
            EXPECT_DOUBLE_EQ(RandomBetween(-3, 5), -3 + 8.0 * k / 32767.0) << "seed " << seed << " draw " << i;
    }
}

TEST_F(DefinitionTest, RandomBetweenReachesBothEnds)
{
    // Find seeds whose first draw is 0 and 32767 by running the replica.
    unsigned int zeroSeed = 0, topSeed = 0;
    bool haveZero = false, haveTop = false;
    // Raising the seed by 1 raises the first draw by about 3.3, so some 10,034 seeds run once
    // through 0 to 32767 and may skip a given value. The limit of 2,000,000 allows about 200 such
    // rounds, and the loop ends as soon as both seeds are found.
    for (unsigned int s = 0; s < 2000000 && !(haveZero && haveTop); ++s) {
        const int k = Replica{s}.Next();
        if (k == 0 && !haveZero) {
            zeroSeed = s;
            haveZero = true;
        }
        if (k == 32767 && !haveTop) {
            topSeed = s;
            haveTop = true;
        }
    }
    ASSERT_TRUE(haveZero && haveTop);
    SeedRandom(zeroSeed);
    // A draw of 0 gives exactly the lower bound and 32767 exactly the upper, because the divisor
    // is 32767 and not 32768: both ends belong to the range.
    EXPECT_EQ(RandomBetween(-1.5, 4), -1.5);
    SeedRandom(topSeed);
    EXPECT_EQ(RandomBetween(-1.5, 4), 4.0);
}

}  // namespace
