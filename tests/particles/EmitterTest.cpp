// Emitters running on a real GL context with the manual clock: emission steps,
// durations, expiry, motion at a known age, the random draws of a particle, the
// shared pool and textures, and what is drawn.

#include "platform/Clock.h"
#include "tests/support/GlContext.h"
#include "particles/ParticleManager.h"
#include "platform/Random.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drives one emitter by hand from a manager's pool.
class EmitterTest : public GlTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's SetUp, which therefore has to be called here.
        // The fixture's manager is built before SetUp runs and has already seeded the generator,
        // so a test that needs a known sequence seeds it itself.
        GlTest::SetUp();
        SetManualClock(10000);
        dir.Enter();
    }
    void TearDown() override { UseRealClock(); }

    // An emitter whose particles are all alike: every range is a single value.
    static void MakeFixed(cEmitter& e)
    {
        // Life, size and rate are not touched: their defaults are already single values, 2800 ms,
        // 0.05 and 300 per millisecond. With no radius, speed or force a particle stays at pos, so
        // a test sets only what it wants to see.
        e.rMin = e.rMax = 0;
        e.tMin = e.tMax = 0;
        e.pMin = e.pMax = 0;
        e.yawMin = e.yawMax = 0;
        e.pitchMin = e.pitchMax = 0;
        e.speedMin = e.speedMax = 0;
        e.force = {0, 0, 0};
        e.startColorMin = e.startColorMax = {1, 1, 1, 1};
        e.endColorMin = e.endColorMax = {1, 1, 1, 1};
    }

    // Animate takes new particles from the manager's free list and puts expired ones back, so
    // FreeCount and the emitter's liveCount add up to 1000 while one emitter uses the pool.
    // Without advance it only draws.
    void Step(cEmitter& e, bool advance = true) { e.Animate(manager.freeList, advance); }

    int FreeCount() const
    {
        int n = 0;
        for (const cParticle* p = manager.freeList; p; p = p->next)
            ++n;
        return n;
    }

    static int LiveListLength(const cEmitter& e)
    {
        int n = 0;
        for (const cParticle* p = e.liveParticles; p; p = p->next)
            ++n;
        return n;
    }

    cTempDir dir;
    cParticleManager manager{1000};
};

TEST_F(EmitterTest, DefaultRatesFillHalfThenAll)
{
    cEmitter e("Defaults");
    e.Start();
    // Each particle sent out lowers owed by one while the count rises by one, so they meet
    // halfway: 150 out, 150 still owed. The second step adds 16 ms at 300, is capped at 300 again,
    // and fills the remaining 150 places.
    Step(e);  // dt = 1 ms: 300 owed, capped at 300
    EXPECT_EQ(e.liveCount, 150);
    EXPECT_DOUBLE_EQ(e.owed, 150);
    AdvanceManualClock(16);
    Step(e);
    EXPECT_EQ(e.liveCount, 300);
    EXPECT_EQ(LiveListLength(e), 300);
    EXPECT_EQ(FreeCount(), 700);
    AdvanceManualClock(16);
    Step(e);
    EXPECT_EQ(e.liveCount, 300) << "the emitter's limit holds";
    EXPECT_DOUBLE_EQ(e.owed, 300) << "owed is capped at the limit";
}

TEST_F(EmitterTest, OwedParticlesArePaidOutByTheShrinkingBound)
{
    // Only whole particles are sent: a rate of 0.4 owes 0.4, 0.8, then 1.2, sends one and keeps
    // 0.2. A rate of 5.3 sends while the count is below the whole part of what is still owed: 0 <
    // 5, 1 < 4, 2 < 3, then 3 < 2 fails, so three go out and 2.3 stay owed.
    const struct {
        double rate;
        std::vector<int> emitted;  // per 1 ms step, the first one right after Start
        double owedAfter;
    } cases[] = {
        {5.3, {3}, 2.3},       {0.4, {0, 0, 1}, 0.2}, {1.0, {1, 1, 1}, 0.0},
        {2.0, {1, 2, 2}, 1.0}, {0.0, {0, 0}, 0.0},    {-5.0, {0, 0}, 0.0},  // negative rates emit nothing
    };
    for (const auto& c : cases) {
        cParticleManager pool(1000);
        cEmitter e("Owed");
        MakeFixed(e);
        e.emitsPerMsMin = e.emitsPerMsMax = c.rate;
        e.Start();
        for (std::size_t i = 0; i < c.emitted.size(); ++i) {
            const int before = e.liveCount;
            // Start sets the emitter's clock one millisecond back, so the first step already
            // counts 1 ms without moving the manual clock.
            if (i > 0)
                AdvanceManualClock(1);
            e.Animate(pool.freeList, true);
            EXPECT_EQ(e.liveCount - before, c.emitted[i]) << "rate " << c.rate << " step " << i;
        }
        EXPECT_NEAR(e.owed, c.owedAfter, 1e-9) << "rate " << c.rate;
    }
}

TEST_F(EmitterTest, DurationIsCoveredExactly)
{
    cEmitter e("Burst");
    MakeFixed(e);
    e.emitsPerMsMin = e.emitsPerMsMax = 0.1;
    e.totalParticles = 1000;
    // With 2000 ms of life nothing dies between the first emission at 5300 and the last at 6200,
    // so liveCount plus owed accounts for everything produced.
    e.lifeMin = e.lifeMax = 2000;
    e.duration = 1000;
    SetManualClock(5000);
    e.Start();  // counts from 4999
    EXPECT_EQ(e.lastTime, 4999);
    EXPECT_EQ(e.remaining, 1000);

    SetManualClock(5300);  // 301 ms
    Step(e);
    SetManualClock(5700);  // 400 ms
    Step(e);
    EXPECT_FALSE(e.stopped);
    EXPECT_EQ(e.remaining, 299);
    SetManualClock(6200);  // crosses the end: only 299 ms count
    Step(e);
    EXPECT_TRUE(e.stopped);
    // 301 + 400 + 299 ms make exactly 1000, so at 0.1 per millisecond 100 particles were produced
    // in all, however the frames fell. What is still owed is not sent once the emitter has
    // stopped.
    EXPECT_NEAR(e.liveCount + e.owed, 0.1 * 1000, 1e-9);

    const int live = e.liveCount;
    SetManualClock(7000);
    Step(e);
    EXPECT_EQ(e.liveCount, live) << "a stopped emitter emits nothing";
    EXPECT_EQ(e.lastTime, 6200) << "the clock moves only in emission steps";
    EXPECT_TRUE(e.IsAlive());

    // Particles live until their age reaches 2000: at 8199 the last ones are 1999 ms old, at 8200
    // they go. Only when it is both stopped and empty does the emitter count as no longer alive.
    SetManualClock(8199);  // the last particles were born at 6200
    Step(e);
    EXPECT_TRUE(e.IsAlive());
    EXPECT_GT(e.liveCount, 0);
    SetManualClock(8200);
    Step(e);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(e.liveCount, 0);
    EXPECT_EQ(FreeCount(), 1000);
}

TEST_F(EmitterTest, ZeroAndNegativeDurationsAreEndless)
{
    for (int duration : {0, -5}) {
        cParticleManager pool(1000);
        cEmitter e("Endless");
        MakeFixed(e);
        e.emitsPerMsMin = e.emitsPerMsMax = 0.01;
        e.lifeMin = e.lifeMax = 100;
        e.duration = duration;
        e.Start();
        for (int frame = 0; frame < 200; ++frame) {
            AdvanceManualClock(250);
            e.Animate(pool.freeList, true);
        }
        EXPECT_FALSE(e.stopped) << duration;
        EXPECT_TRUE(e.IsAlive()) << duration;
        EXPECT_EQ(e.duration, duration);
    }
}

TEST_F(EmitterTest, StartLeavesARunningEmitterAlone)
{
    cEmitter e("Running");
    MakeFixed(e);
    e.emitsPerMsMin = e.emitsPerMsMax = 0.3;
    e.duration = 500;
    e.Start();
    AdvanceManualClock(40);
    Step(e);
    // 41 ms at 0.3 owe 12.3, of which six are sent, leaving 6.3. Since owed, remaining and
    // lastTime all differ from what Start would set, a restart by either call below would show.
    const double owed = e.owed;
    const int32_t lastTime = e.lastTime, remaining = e.remaining;
    AdvanceManualClock(10);
    e.Start(2000);
    e.Start(0);
    EXPECT_EQ(e.duration, 500);
    EXPECT_EQ(e.remaining, remaining);
    EXPECT_EQ(e.lastTime, lastTime);
    EXPECT_EQ(e.owed, owed);
    EXPECT_FALSE(e.stopped);
}

TEST_F(EmitterTest, StartWithADurationReplacesIt)
{
    cEmitter e("Stopped");
    e.duration = 500;
    // 0 is a duration of its own, meaning endless, and replaces the 500. A negative argument means
    // that the emitter keeps its own.
    e.Start(0);
    EXPECT_EQ(e.duration, 0);
    EXPECT_EQ(e.remaining, 0);

    cEmitter kept("Kept");
    kept.duration = 500;
    kept.Start(-1);
    EXPECT_EQ(kept.duration, 500);
    EXPECT_EQ(kept.remaining, 500);

    // Start on a stopped emitter that still has particles clears what was owed.
    cEmitter burst("Again");
    MakeFixed(burst);
    burst.emitsPerMsMin = burst.emitsPerMsMax = 2.5;
    burst.duration = 1;
    // The one millisecond that Start grants at once uses up the whole duration: 2.5 owed, one
    // sent, 1.5 left over. Starting again begins with nothing owed.
    burst.Start();
    Step(burst);
    EXPECT_TRUE(burst.stopped);
    EXPECT_GT(burst.owed, 0);
    burst.Start(-1);
    EXPECT_FALSE(burst.stopped);
    EXPECT_EQ(burst.owed, 0);
}

TEST_F(EmitterTest, ParticleExpiresAtTheEndOfItsLifeAndIsDrawnOnceMore)
{
    // One particle moving right across the window: x = -0.5 at birth, 0.0005 per ms.
    cEmitter e("Expiry");
    MakeFixed(e);
    // A limit of 1 and a rate of 1 give exactly one particle in the first step, and no second one
    // while it lives, so liveParticles is the particle under test.
    e.totalParticles = 1;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    e.pos = {-0.5, 0, 0};
    e.pitchMin = e.pitchMax = kPi / 2;  // direction +x
    e.speedMin = e.speedMax = 0.0005;
    e.lifeMin = e.lifeMax = 2800;
    e.startColorMin = e.startColorMax = e.endColorMin = e.endColorMax = {1, 1, 1, 1};
    glPointSize(3);

    const int32_t birth = ElapsedMilliseconds();
    e.Start();
    Step(e);
    ASSERT_EQ(e.liveCount, 1);
    EXPECT_EQ(e.liveParticles->birthTime, birth);

    SetManualClock(birth + 1400);
    Step(e);
    EXPECT_NEAR(e.liveParticles->position.x, 0.2, 1e-12);

    SetManualClock(birth + 2799);
    e.stopped = true;  // no new particle may take the old one's place
    Step(e, false);    // drawing only: the last update stays at age 1400
    EXPECT_NEAR(e.liveParticles->position.x, 0.2, 1e-12);

    SetManualClock(birth + 2800);
    glClear(GL_COLOR_BUFFER_BIT);
    // At age 2800 the particle is drawn at its last updated position and taken off the list in the
    // same step. A moved position here would mean that it was updated past its end.
    Step(e);
    EXPECT_EQ(e.liveCount, 0);
    EXPECT_EQ(e.liveParticles, nullptr);
    EXPECT_EQ(FreeCount(), 1000);
    const auto pixels = gltest::ReadPixels();
    // Drawn at x = 0.2 (pixel 153), not where it would be now (x = 0.9, pixel 243).
    EXPECT_EQ(gltest::PixelAt(pixels, 153, 128).r, 255);
    EXPECT_EQ(gltest::PixelAt(pixels, 243, 128).r, 0);
    glPointSize(1);
}

TEST_F(EmitterTest, ParticleIsUpdatedUntilTheMillisecondBeforeItsEnd)
{
    cEmitter e("Ageing");
    MakeFixed(e);
    e.totalParticles = 1;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    e.pitchMin = e.pitchMax = kPi / 2;
    e.speedMin = e.speedMax = 0.0001;
    const int32_t birth = ElapsedMilliseconds();
    e.Start();
    Step(e);
    e.stopped = true;
    SetManualClock(birth + 2799);
    Step(e);
    ASSERT_EQ(e.liveCount, 1);
    EXPECT_NEAR(e.liveParticles->position.x, 0.2799, 1e-12);
    SetManualClock(birth + 2800);
    Step(e);
    EXPECT_EQ(e.liveCount, 0);
}

TEST_F(EmitterTest, LifeIsTruncatedToWholeMilliseconds)
{
    cEmitter e("Short");
    MakeFixed(e);
    e.totalParticles = 1;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    // The fraction is dropped, not rounded: 10.9 gives 10, so the particle lives through age 9 and
    // is gone at 10.
    e.lifeMin = e.lifeMax = 10.9;
    const int32_t birth = ElapsedMilliseconds();
    e.Start();
    Step(e);
    ASSERT_EQ(e.liveCount, 1);
    EXPECT_EQ(e.liveParticles->life, 10u);
    e.stopped = true;
    SetManualClock(birth + 9);
    Step(e);
    EXPECT_EQ(e.liveCount, 1);
    SetManualClock(birth + 10);
    Step(e);
    EXPECT_EQ(e.liveCount, 0);
}

TEST_F(EmitterTest, ParticleWithoutLifeIsNotDrawn)
{
    cEmitter e("Flash");
    MakeFixed(e);
    e.totalParticles = 1;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    // 0.5 is cut to a life of 0, so the particle is emitted and expires within the same step, at
    // age 0. It gets no last drawing, unlike one that has lived; the large point at the centre
    // would show it.
    e.lifeMin = e.lifeMax = 0.5;
    glPointSize(9);
    glClear(GL_COLOR_BUFFER_BIT);
    e.Start();
    Step(e);
    EXPECT_EQ(e.liveCount, 0);
    EXPECT_EQ(FreeCount(), 1000);
    const auto pixels = gltest::ReadPixels();
    EXPECT_EQ(gltest::PixelAt(pixels, 128, 128).r, 0);
    glPointSize(1);
}

TEST_F(EmitterTest, WithoutAdvanceNothingMovesAndTheNextStepIsCapped)
{
    cEmitter e("Paused");
    MakeFixed(e);
    e.totalParticles = 50;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    e.pitchMin = e.pitchMax = kPi / 2;
    e.speedMin = e.speedMax = 0.001;
    e.lifeMin = e.lifeMax = 300;
    e.Start();
    Step(e);
    e.emitsPerMsMin = e.emitsPerMsMax = 0;  // let the one particle move alone
    AdvanceManualClock(100);
    Step(e);
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    ASSERT_EQ(e.liveCount, 1);
    ASSERT_NEAR(e.liveParticles->position.x, 0.1, 1e-12);
    const double x = e.liveParticles->position.x;
    const int32_t lastTime = e.lastTime;

    // Neither time nor particles move while advance is false: the particle stays on the list at
    // age 1100 although its life is 300, and lastTime stays behind, so the pause counts as elapsed
    // time in the next full step.
    AdvanceManualClock(1000);  // far beyond the particle's life
    glClear(GL_COLOR_BUFFER_BIT);
    Step(e, false);
    EXPECT_EQ(e.liveCount, 1);
    EXPECT_EQ(e.liveParticles->position.x, x);
    EXPECT_EQ(e.lastTime, lastTime);
    EXPECT_EQ(e.owed, 0);
    const auto pixels = gltest::ReadPixels();
    const int column = static_cast<int>((x + 1) * 128);
    EXPECT_EQ(gltest::PixelAt(pixels, column, 128).r, 255) << "still drawn";

    Step(e);  // 1000 ms owed 1000 particles, capped at 50
    EXPECT_EQ(e.lastTime, ElapsedMilliseconds());
    EXPECT_EQ(e.liveCount, 25) << "the old particle expired, 25 of the 50 owed were emitted";
    EXPECT_NEAR(e.owed, 25, 1e-9);
}

TEST_F(EmitterTest, PositionColourAndSizeAtAKnownAge)
{
    // Position at a given age is origin + age * (velocity + 0.5 * force * (age + 1)), so the
    // factor 401 belongs to age 400. For x that is 0.6 + 0.1604 = 0.7604, and for y 0.2 - 0.0802 =
    // 0.1198.
    const struct {
        bool ejector;
        cVector expected;
    } cases[] = {
        // origin (0.6, 0.2, 0.3) + 400 * ((0, 0, 0.001) + 0.5 * force * 401)
        {false, {0.6 + 400 * 0.5 * 0.000002 * 401, 0.2 - 400 * 0.5 * 0.000001 * 401, 0.3 + 0.4}},
        // then pulled 400 * power of the way towards (1, 1, 1)
        {true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        cParticleManager pool(10);
        cEmitter e("Known");
        MakeFixed(e);
        e.totalParticles = 1;
        e.emitsPerMsMin = e.emitsPerMsMax = 1;
        e.pos = {0.1, 0.2, 0.3};
        e.rMin = e.rMax = 0.5;
        e.tMin = e.tMax = kPi / 2;        // in the xy plane, along +x
        e.speedMin = e.speedMax = 0.001;  // yaw 0, pitch 0: along +z
        e.force = {0.000002, -0.000001, 0};
        e.lifeMin = e.lifeMax = 1000;
        e.startColorMin = e.startColorMax = {1, 0.5, 0.25, 1};
        e.endColorMin = e.endColorMax = {0, 0.5, 1, 0};
        e.startSizeMin = e.startSizeMax = 0.1;
        e.endSizeMin = e.endSizeMax = 0.3;
        e.runEjector = c.ejector;
        e.ejectorPos = {1, 1, 1};
        e.ejectorPower = {0.001, 0.0005, 0};

        const int32_t birth = ElapsedMilliseconds();
        e.Start();
        e.Animate(pool.freeList, true);
        ASSERT_EQ(e.liveCount, 1);
        const cParticle& p = *e.liveParticles;
        EXPECT_NEAR(p.origin.x, 0.6, 1e-12);
        EXPECT_NEAR(p.origin.y, 0.2, 1e-12);
        EXPECT_NEAR(p.origin.z, 0.3, 1e-12);
        EXPECT_NEAR(p.position.x, 0.6, 1e-12) << "first drawn at its origin";
        EXPECT_EQ(p.color.r, 1.0);
        EXPECT_EQ(p.size, 0.1);

        SetManualClock(birth + 400);
        e.Animate(pool.freeList, true);
        // The pull starts from the position without the ejector, so the second case builds on the
        // first: x goes from 0.7604 by 0.4 of the remaining 0.2396 to 0.85624, y by 0.2 of 0.8802
        // to 0.29584. A power of 0 leaves z alone.
        cVector expected = cases[0].expected;
        if (c.ejector) {
            expected.x += 400 * 0.001 * (1 - expected.x);
            expected.y += 400 * 0.0005 * (1 - expected.y);
        }
        EXPECT_NEAR(p.position.x, expected.x, 1e-12) << c.ejector;
        EXPECT_NEAR(p.position.y, expected.y, 1e-12) << c.ejector;
        EXPECT_NEAR(p.position.z, expected.z, 1e-12) << c.ejector;
        EXPECT_NEAR(p.color.r, 0.6, 1e-12);
        EXPECT_NEAR(p.color.g, 0.5, 1e-12);
        EXPECT_NEAR(p.color.b, 0.55, 1e-12);
        EXPECT_NEAR(p.color.a, 0.6, 1e-12);
        EXPECT_NEAR(p.size, 0.18, 1e-12);
        SetManualClock(10000);
    }
}

// The generator's formula, written out independently.
struct Replica {
    // One draw for each call, spread over a closed range: 0 gives a and 32767 gives b. The test
    // below copies the emitter's calls in order, so a single draw too many or too few shifts all
    // later values.
    unsigned int state;
    double Between(double a, double b)
    {
        state = state * 214013u + 2531011u;
        return a + (b - a) * static_cast<double>((state >> 16) & 32767u) / 32767.0;
    }
};

TEST_F(EmitterTest, SeventeenDrawsPerParticleInOrder)
{
    cEmitter e("Draws");
    e.totalParticles = 1;
    e.emitsPerMsMin = 1;
    e.emitsPerMsMax = 1.5;  // owed 1 to 1.5: one particle
    e.rMin = 0.1, e.rMax = 0.2;
    e.tMin = 0.3, e.tMax = 0.9;
    e.pMin = 1.0, e.pMax = 2.0;
    e.yawMin = -0.5, e.yawMax = 0.5;
    e.pitchMin = 2.0, e.pitchMax = 3.0;
    e.speedMin = 0.001, e.speedMax = 0.004;
    e.startColorMin = {0.1, 0.2, 0.3, 0.4};
    e.startColorMax = {0.5, 0.6, 0.7, 0.8};
    e.startSizeMin = 0.01, e.startSizeMax = 0.02;
    e.endSizeMin = 0.5, e.endSizeMax = 0.6;
    e.lifeMin = 1000, e.lifeMax = 3000;
    e.endColorMin = {0.9, 0.8, 0.7, 0.6};
    e.endColorMax = {1.0, 0.95, 0.9, 0.85};
    e.pos = {1, 2, 3};

    const unsigned int seed = 777;
    SeedRandom(seed);
    e.Start();
    Step(e);
    ASSERT_EQ(e.liveCount, 1) << "seed " << seed;
    const cParticle& p = *e.liveParticles;

    Replica g{seed};
    g.Between(1, 1.5);  // the step's rate
    // The order of these calls is the order of the emitter's own draws. The declarators of one
    // declaration, and the items in braces, are evaluated from left to right, so packing several
    // draws into a line keeps it.
    const double r = g.Between(0.1, 0.2), theta = g.Between(0.3, 0.9), phi = g.Between(1.0, 2.0);
    const double yaw = g.Between(-0.5, 0.5), pitch = g.Between(2.0, 3.0), speed = g.Between(0.001, 0.004);
    const cColor start{g.Between(0.1, 0.5), g.Between(0.2, 0.6), g.Between(0.3, 0.7), g.Between(0.4, 0.8)};
    const double startSize = g.Between(0.01, 0.02), endSize = g.Between(0.5, 0.6);
    // Life comes between the sizes and the end colour, and is cut to whole milliseconds before the
    // steps are worked out, so the steps below divide by the cut value.
    const uint32_t life = static_cast<uint32_t>(g.Between(1000, 3000));
    const cColor end{g.Between(0.9, 1.0), g.Between(0.8, 0.95), g.Between(0.7, 0.9), g.Between(0.6, 0.85)};

    EXPECT_DOUBLE_EQ(p.origin.x, 1 + r * std::sin(theta) * std::cos(phi));
    EXPECT_DOUBLE_EQ(p.origin.y, 2 + r * std::sin(theta) * std::sin(phi));
    EXPECT_DOUBLE_EQ(p.origin.z, 3 + r * std::cos(theta));
    EXPECT_DOUBLE_EQ(p.velocity.x, speed * std::cos(yaw) * std::sin(pitch));
    EXPECT_DOUBLE_EQ(p.velocity.y, speed * std::sin(yaw));
    EXPECT_DOUBLE_EQ(p.velocity.z, speed * std::cos(yaw) * std::cos(pitch));
    EXPECT_DOUBLE_EQ(p.startColor.r, start.r);
    EXPECT_DOUBLE_EQ(p.startColor.g, start.g);
    EXPECT_DOUBLE_EQ(p.startColor.b, start.b);
    EXPECT_DOUBLE_EQ(p.startColor.a, start.a);
    EXPECT_DOUBLE_EQ(p.startSize, startSize);
    EXPECT_EQ(p.life, life);
    EXPECT_DOUBLE_EQ(p.sizeStep, (endSize - startSize) / life);
    EXPECT_DOUBLE_EQ(p.colorStep.r, (end.r - start.r) / life);
    EXPECT_DOUBLE_EQ(p.colorStep.g, (end.g - start.g) / life);
    EXPECT_DOUBLE_EQ(p.colorStep.b, (end.b - start.b) / life);
    EXPECT_DOUBLE_EQ(p.colorStep.a, (end.a - start.a) / life);

    // The step drew exactly 1 + 17 values.
    EXPECT_EQ(NextRandom(), static_cast<int>(((g.state = g.state * 214013u + 2531011u) >> 16) & 32767u));
}

TEST_F(EmitterTest, EmittersShareThePoolNewestFirst)
{
    dir.Write("F/I/Two.ini", "[First]\n[Second]\nlifeMin=100\nlifeMax=100\n");
    cParticleManager small(10);
    small.Load("F/I/Two.ini", "");
    cEmitter* first = small.Find("First");
    cEmitter* second = small.Find("Second");
    ASSERT_TRUE(first && second);
    small.StartAll(-1);
    EXPECT_FALSE(first->stopped);
    EXPECT_FALSE(second->stopped);

    small.Animate(true);
    EXPECT_EQ(second->liveCount, 10) << "the file's last section runs first";
    EXPECT_EQ(first->liveCount, 0);
    EXPECT_EQ(small.freeList, nullptr);
    EXPECT_DOUBLE_EQ(first->owed, 300) << "an empty pool pauses emission; what is owed stays";

    SetManualClock(ElapsedMilliseconds() + 100);  // Second's particles die and go back
    // Second tries to send before its expired particles go back, finds the pool empty and ends
    // with none. The ten freed records are there when First, next in the list, has its turn.
    small.Animate(true);
    EXPECT_EQ(second->liveCount, 0);
    EXPECT_EQ(first->liveCount, 10);
    EXPECT_EQ(small.freeList, nullptr);
}

// A 2 x 2 bitmap: bottom row red, green; top row white, blue (left to right).
std::string QuadrantBitmap()
{
    const unsigned char header[54] = {'B', 'M', 70,   0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                      2,   0,   0,    0,    2, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                      0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    // Rows bottom-up, pixels blue-green-red, each row padded to 4 bytes.
    const unsigned char rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(header), 54) +
           std::string(reinterpret_cast<const char*>(rows), 16);
}

TEST_F(EmitterTest, TexturesAreSharedAndMissingOnesRetried)
{
    dir.Write("F/T/Spot.bmp", QuadrantBitmap());
    dir.Write("F/I/Tex.ini", "[A]\ntexture=F/T/Spot.bmp\n[B]\ntexture=F/T/Spot.bmp\n[C]\ntexture=F/T/Later.bmp\n[D]\n");
    // The check counts on texture names being handed out in sequence, so each picture loaded moves
    // the next free name on by one.
    const GLuint before = gltest::NextTextureName();
    cParticleManager textured(10);
    textured.Load("F/I/Tex.ini", "");
    const GLuint after = gltest::NextTextureName();
    EXPECT_NE(textured.Find("A")->texture, kNoTexture);
    EXPECT_EQ(textured.Find("A")->texture, textured.Find("B")->texture);
    EXPECT_EQ(textured.Find("C")->texture, kNoTexture);
    EXPECT_EQ(textured.Find("D")->texture, kNoTexture) << "no texture key: points";
    EXPECT_EQ(after, before + 1) << "one picture decoded for two sections";

    dir.Write("F/T/Later.bmp", QuadrantBitmap());
    // This adds a second C in front of the first, so Find returns the new one, with its texture.
    // The picture was not there the first time, and no entry was kept for it, so the file is tried
    // again.
    textured.Load("F/I/Tex.ini", "C");
    EXPECT_NE(textured.Find("C")->texture, kNoTexture) << "a missing picture is not remembered";
    int entries = 0;
    for (const cTextureEntry* t = textured.Textures().Entries(); t; t = t->next)
        ++entries;
    EXPECT_EQ(entries, 2);

    const GLuint spot = textured.Find("A")->texture;
    const GLuint later = textured.Find("C")->texture;
    {
        // The screen goes, and its particle pictures with it.
        cParticleManager other(10);
        other.Load("F/I/Tex.ini", "A");
        const GLuint otherSpot = other.Find("A")->texture;
        ASSERT_NE(otherSpot, kNoTexture);
        ASSERT_NE(otherSpot, spot);
    }
    EXPECT_EQ(glIsTexture(spot), GL_TRUE) << "another manager's pictures stay";
    EXPECT_EQ(gltest::NextTextureName(), later + 1) << "the destroyed manager's picture is deleted";
}

// A 2 x 2 texture with nearest filtering, so each quadrant of a square shows one
// texel.
GLuint QuadrantTexture()
{
    const unsigned char texels[12] = {255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Nearest filtering without mipmaps is also what makes the texture usable: the default
    // minifying filter asks for mipmap levels that are not supplied here, and GL would then draw
    // as if untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are 6 bytes long with no padding. At the default alignment of 4, GL would expect each
    // row to start on a multiple of 4 and read the second one from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

TEST_F(EmitterTest, TexturedSquaresFaceTheViewer)
{
    const GLuint texture = QuadrantTexture();
    const struct {
        const char* view;
        double angle;  // about the y axis
    } views[] = {{"front", 0}, {"side", 90}, {"slanted", 35}};
    for (const auto& v : views) {
        cParticleManager pool(10);
        cEmitter e("Square");
        MakeFixed(e);
        e.texture = texture;
        e.totalParticles = 1;
        e.emitsPerMsMin = e.emitsPerMsMax = 1;
        // The size is half the side of the square: 0.25 reaches 0.25 to each side of the centre.
        // The white colour from MakeFixed leaves the texels' colours unchanged.
        e.startSizeMin = e.startSizeMax = e.endSizeMin = e.endSizeMax = 0.25;

        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Turned by 90 degrees, a square lying in the xy plane would be seen edge on and vanish.
        // The same pixels are expected at each angle, so the corners must be built from the
        // current view.
        glRotated(v.angle, 0, 1, 0);
        GLdouble matrixBefore[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, matrixBefore);
        e.Start();
        e.Animate(pool.freeList, true);

        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), texture) << "left bound";
        GLdouble matrixAfter[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, matrixAfter);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(matrixAfter[i], matrixBefore[i]);

        // The square spans -0.25..0.25 on screen: pixels 96 to 159.
        const auto pixels = gltest::ReadPixels();
        auto expect = [&](int x, int y, int r, int g, int b, const char* where) {
            const gltest::Rgb p = gltest::PixelAt(pixels, x, y);
            EXPECT_EQ(p.r, r) << v.view << ' ' << where;
            EXPECT_EQ(p.g, g) << v.view << ' ' << where;
            EXPECT_EQ(p.b, b) << v.view << ' ' << where;
        };
        expect(110, 110, 255, 0, 0, "bottom left");
        expect(146, 110, 0, 255, 0, "bottom right");
        expect(146, 146, 0, 0, 255, "top right");
        expect(110, 146, 255, 255, 255, "top left");
        expect(92, 128, 0, 0, 0, "left of the square");
        expect(163, 128, 0, 0, 0, "right of the square");
        expect(128, 163, 0, 0, 0, "above the square");
    }
    glLoadIdentity();
    glDeleteTextures(1, &texture);
}

TEST_F(EmitterTest, PointsWithoutTextureInTheirColour)
{
    // Points must come out in the particle's own colour whether texturing was on or off before,
    // and in both cases it has to be on afterwards.
    for (bool texturingBefore : {true, false}) {
        cParticleManager pool(10);
        cEmitter e("Points");
        MakeFixed(e);
        e.totalParticles = 1;
        e.emitsPerMsMin = e.emitsPerMsMax = 1;
        e.pos = {0.5, 0.5, 0};
        e.startColorMin = e.startColorMax = e.endColorMin = e.endColorMax = {0, 1, 0, 1};
        glPointSize(4);
        glClear(GL_COLOR_BUFFER_BIT);
        if (texturingBefore)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        e.Start();
        e.Animate(pool.freeList, true);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE) << "texturing is on afterwards";
        GLdouble colour[4];
        glGetDoublev(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.0);
        EXPECT_EQ(colour[1], 1.0) << "the last particle's colour stays current";
        const auto pixels = gltest::ReadPixels();
        const gltest::Rgb p = gltest::PixelAt(pixels, 192, 192);
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(gltest::PixelAt(pixels, 128, 128).g, 0);
    }
    glPointSize(1);
}

// The colours of the points an emitter without a picture draws, read back
// through GL's feedback mode, in drawing order (newest particle first).
std::vector<std::vector<float>> DrawnPoints(cEmitter& e, cParticle*& freeList, const cParticleShare& share)
{
    std::vector<GLfloat> buffer(4096);
    // GL takes the buffer only before feedback mode is entered. In this mode nothing reaches the
    // screen; each point instead writes eight values, a token, x, y, z and four colour parts, so
    // 4096 values have room for 512 points.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    e.Animate(freeList, false, share);
    // Leaving feedback mode returns the number of values written, or a negative number if the
    // buffer was too small. The loop then does not run and the result is empty.
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<std::vector<float>> points;
    for (GLint at = 0; at + 7 < count + 1;) {
        if (static_cast<int>(buffer[at]) != GL_POINT_TOKEN)
            break;
        points.push_back({buffer[at + 4], buffer[at + 5], buffer[at + 6], buffer[at + 7]});
        at += 8;
    }
    return points;
}

// An effect drawn at many places may show a share of its particles at each:
// every stride-th one by its emission, the offset choosing which, each
// standing in for those it leaves out (a darkening colour shades as that many
// would over each other, an added one's alpha adds up), or grown and then
// worth less each.
TEST_F(EmitterTest, AShareDrawsEveryStrideThParticleStandingInForTheOthers)
{
    cParticleManager pool(20);
    cEmitter e("Share");
    MakeFixed(e);
    e.totalParticles = 12;
    e.emitsPerMsMin = e.emitsPerMsMax = 1;
    e.lifeMin = e.lifeMax = 100000;
    e.startColorMin = e.startColorMax = e.endColorMin = e.endColorMax = {0.3, 0.3, 0.3, 0.2};
    e.Start();
    // The first step counts 2 ms and sends one, leaving one owed; each later step adds one and
    // sends one. So the twelve particles are emitted one at a time, and the long life keeps all of
    // them.
    for (int k = 0; k < 12; ++k) {
        AdvanceManualClock(1);
        e.Animate(pool.freeList, true);
    }
    ASSERT_EQ(e.liveCount, 12);

    EXPECT_EQ(DrawnPoints(e, pool.freeList, {}).size(), 12u) << "every particle without a share";
    // A darkening colour goes to 1 - (1 - 0.3)^3 = 0.657 for a stride of 3. An added one keeps its
    // grey and multiplies alpha: 0.2 * 2 = 0.4, and at twice the side 0.2 * 4 / 2^2 = 0.2, because
    // four times the area is covered. 0.2 * 12 would be 2.4 and is held at 1.
    const struct {
        const char* what;
        cParticleShare share;
        size_t drawn;
        float grey, alpha;
    } cases[] = {
        {"one in three, darkening", {3, 1, 1.0, true}, 4, 1.0f - 0.7f * 0.7f * 0.7f, 0.2f},
        {"one in two, added", {2, 0, 1.0, false}, 6, 0.3f, 0.4f},
        {"one in four, added, twice the side", {4, 3, 2.0, false}, 3, 0.3f, 0.2f},
        {"alpha stops at 1", {12, 0, 1.0, false}, 1, 0.3f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto points = DrawnPoints(e, pool.freeList, c.share);
        EXPECT_EQ(points.size(), c.drawn);
        for (const auto& point : points) {
            EXPECT_NEAR(point[0], c.grey, 1e-3);
            EXPECT_NEAR(point[3], c.alpha, 1e-3);
        }
    }
    // Offsets 0, 1 and 2 of a stride of 3 share the particles out, each once.
    size_t all = 0;
    for (int offset = 0; offset < 3; ++offset)
        all += DrawnPoints(e, pool.freeList, {3, offset, 1.0, true}).size();
    EXPECT_EQ(all, 12u);
}

TEST_F(EmitterTest, EmitterWithoutParticlesTouchesNoState)
{
    cEmitter e("Idle");
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.25, 0.5, 0.75, 1);
    e.Animate(manager.freeList, true);  // stopped: emits nothing
    e.Start();
    // Running now, but with a rate of 0 no particle appears, so the emitter reaches its drawing
    // with an empty list in this call as in the stopped one.
    e.emitsPerMsMin = e.emitsPerMsMax = 0;
    e.Animate(manager.freeList, true);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    GLdouble colour[4];
    glGetDoublev(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.25);
    EXPECT_EQ(colour[2], 0.75);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace
