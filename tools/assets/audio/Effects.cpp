#include "tools/assets/audio/Effects.h"

#include "tools/assets/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr double R = kEffectRate;

std::vector<double> Silence(double seconds)
{
    return std::vector<double>(static_cast<size_t>(seconds * R), 0.0);
}

double Time(size_t i)
{
    return static_cast<double>(i) / R;
}

// Finishing touches shared by every effect: no offset, soft ends, a set peak.
std::vector<int16_t> Finish(std::vector<double> s, double fadeIn, double fadeOut, double peak)
{
    RemoveDc(s);
    FadeEnds(s, R, fadeIn, fadeOut);
    Normalise(s, peak);
    return ToPcm16(s);
}

// The short pop of a screen switch: a falling sine blip.
std::vector<int16_t> Pop(cRandom&)
{
    std::vector<double> s = Silence(0.09);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        phase += kTwoPi * (260 + 700 * Decay(t, 0.012)) / R;
        s[i] = (1 - Decay(t, 0.0015)) * Decay(t, 0.022) * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
    return Finish(s, 0.001, 0.01, 0.6);
}

// A tail shaped directly rather than by a reverb, so the hit stays the loudest
// moment: noise that dies away while its low-pass closes, and two soft distant
// echoes of the dry hit.
void AddTail(std::vector<double>& s, const std::vector<double>& dry, cRandom& random, double level, double decay,
             double brightness, double echoLevel)
{
    cBiquad tone, echoTone;
    echoTone.LowPass(R, 1200, 0.7);
    const size_t first = static_cast<size_t>(0.11 * R), second = static_cast<size_t>(0.24 * R);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        if (i % 32 == 0)
            tone.LowPass(R, 150 + brightness * Decay(t, decay * 0.8), 0.7);
        double tail = level * (1 - Decay(t, 0.02)) * Decay(t, decay) * tone.Process(random.Noise());
        double echo =
            (i >= first ? dry[i - first] : 0) * echoLevel + (i >= second ? dry[i - second] : 0) * echoLevel * 0.45;
        s[i] = dry[i] + tail + echoTone.Process(echo);
    }
}

// A heavy shot: a sharp crack, a low thump and a long tail.
std::vector<int16_t> Shot(cRandom& random)
{
    std::vector<double> dry = Silence(1.8);
    cBiquad crack, body;
    crack.HighPass(R, 700, 0.7);
    body.LowPass(R, 900, 0.8);
    double phase = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        double t = Time(i);
        double n = random.Noise();
        phase += kTwoPi * (45 + 80 * Decay(t, 0.03)) / R;
        dry[i] = 1.1 * Decay(t, 0.008) * crack.Process(n) + 0.8 * Decay(t, 0.05) * body.Process(n) +
                 0.9 * Decay(t, 0.1) * std::sin(phase);
    }
    std::vector<double> s = Silence(1.8);
    AddTail(s, dry, random, 0.9, 0.4, 2500, 0.35);
    return Finish(s, 0.0008, 0.25, 0.8);
}

// Band-limited noise whose band moves: the base of the whoosh and the swish.
std::vector<double> Sweep(cRandom& random, double seconds, double from, double to, double q, double rise)
{
    std::vector<double> s = Silence(seconds);
    cBiquad band, band2;
    for (size_t i = 0; i < s.size(); ++i) {
        double x = Time(i) / seconds;  // 0..1
        double f = from * std::pow(to / from, x);
        band.BandPass(R, f, q);
        band2.BandPass(R, f, q);
        // A swell that peaks at rise and dies away.
        double env =
            x < rise ? std::sin(0.5 * kPi * x / rise) : std::pow(std::cos(0.5 * kPi * (x - rise) / (1 - rise)), 2);
        s[i] = env * band2.Process(band.Process(random.Noise()));
    }
    return s;
}

// The turning menu box: a broad, airy whoosh that rises and falls.
std::vector<int16_t> Cloak(cRandom& random)
{
    std::vector<double> a = Sweep(random, 0.75, 350, 2200, 1.2, 0.45);
    std::vector<double> b = Sweep(random, 0.75, 900, 4800, 1.5, 0.5);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += 0.5 * b[i];
    return Finish(a, 0.01, 0.05, 0.6);
}

// Level sets scrolling: a quick, brighter swish.
std::vector<int16_t> Swish(cRandom& random)
{
    std::vector<double> s = Sweep(random, 0.32, 1500, 6500, 1.6, 0.35);
    return Finish(s, 0.005, 0.03, 0.55);
}

// A short soft beep.
std::vector<int16_t> Beep(cRandom&)
{
    std::vector<double> s = Silence(0.12);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        double env = std::min(1.0, t / 0.006) * Decay(t, 0.05);
        s[i] = env * (std::sin(kTwoPi * 880 * t) + 0.18 * std::sin(kTwoPi * 1760 * t));
    }
    return Finish(s, 0.002, 0.02, 0.45);
}

// The ball starting to roll: a soft knock and a rumble that rolls away.
std::vector<int16_t> Ball(cRandom& random)
{
    std::vector<double> s = Silence(0.7);
    cBiquad low, low2;
    low.LowPass(R, 260, 0.9);
    low2.LowPass(R, 700, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        double n = random.Noise();
        double knock = Decay(t, 0.025) * std::sin(kTwoPi * (110 + 60 * Decay(t, 0.02)) * t);
        // The rolling: rumble that flutters at the turning rate.
        double flutter = 0.65 + 0.35 * std::sin(kTwoPi * (14 + 10 * t) * t);
        double rumble =
            std::min(1.0, t / 0.04) * Decay(t, 0.3) * flutter * (3.2 * low.Process(n) + 0.6 * low2.Process(n));
        s[i] = 0.7 * knock + rumble;
    }
    return Finish(s, 0.001, 0.12, 0.7);
}

// The cube starting to slide: a dull knock, then a grainy scrape.
std::vector<int16_t> Cube(cRandom& random)
{
    std::vector<double> s = Silence(0.55);
    cBiquad band, knockBand;
    band.BandPass(R, 1300, 1.1);
    knockBand.BandPass(R, 420, 2.0);
    double grain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        double n = random.Noise();
        if (random.Below(120) == 0)
            grain = 1.0;  // the grit of the surface
        grain *= 0.997;
        double knock = Decay(t, 0.02) * knockBand.Process(n) * 4;
        double scrape = std::min(1.0, t / 0.05) * Decay(t, 0.22) * band.Process(n) * (0.5 + grain) * 2.5;
        s[i] = knock + scrape;
    }
    return Finish(s, 0.001, 0.1, 0.65);
}

// A flame put out: a hiss that fades, with sizzling crackles.
std::vector<int16_t> Flame(cRandom& random)
{
    std::vector<double> s = Silence(1.3);
    cBiquad high, crackleBand;
    high.HighPass(R, 2500, 0.7);
    crackleBand.BandPass(R, 3500, 1.5);
    double crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        double n = random.Noise();
        // Crackles grow rarer as the flame dies.
        if (random.Uniform() < 0.004 * Decay(t, 0.5))
            crackle = random.Between(0.5, 1.0);
        crackle *= 0.985;
        double hiss = std::min(1.0, t / 0.03) * Decay(t, 0.35) * high.Process(n);
        s[i] = hiss + 1.5 * crackle * crackleBand.Process(random.Noise());
    }
    return Finish(s, 0.002, 0.2, 0.6);
}

// A click when the active piece changes.
std::vector<int16_t> Click(cRandom& random)
{
    std::vector<double> s = Silence(0.05);
    cBiquad band;
    band.BandPass(R, 2400, 3.0);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        s[i] = Decay(t, 0.004) * (0.7 * std::sin(kTwoPi * 1800 * t) + band.Process(random.Noise()) * 2);
    }
    return Finish(s, 0.0003, 0.01, 0.5);
}

// A short falling blip when a move is taken back or played again: two soft
// tones a fourth apart, the second lower, like a step back.
std::vector<int16_t> Rewind(cRandom&)
{
    std::vector<double> s = Silence(0.16);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = Time(i);
        double f = t < 0.06 ? 880 : 660;
        double start = t < 0.06 ? 0 : 0.06;
        phase += kTwoPi * f / R;
        double env = std::min(1.0, (t - start) / 0.004) * Decay(t - start, 0.03);
        s[i] = env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
    return Finish(s, 0.001, 0.03, 0.5);
}

// About three seconds of applause: many single claps, each a short burst of
// band-limited noise, spread over both channels, swelling and dying away.
std::vector<int16_t> Applause(cRandom& random)
{
    const double seconds = 3.2;
    std::vector<double> left = Silence(seconds), right = Silence(seconds);
    const size_t n = left.size();
    const int claps = 520;
    std::vector<double> burst;
    for (int c = 0; c < claps; ++c) {
        // Start times gather in the middle: the crowd joins in and stops.
        double u = (random.Uniform() + random.Uniform() + random.Uniform()) / 3.0;
        double start = u * (seconds - 0.25) * 1.05;
        double f = random.Between(900, 2600), q = random.Between(0.8, 2.0);
        double length = random.Between(0.008, 0.02);
        double gain = random.Between(0.4, 1.0);
        double pan = random.Uniform();
        cBiquad band;
        band.BandPass(R, f, q);
        size_t at = static_cast<size_t>(start * R);
        size_t count = static_cast<size_t>(0.06 * R);
        for (size_t k = 0; k < count && at + k < n; ++k) {
            double t = Time(k);
            double env = std::min(1.0, t / 0.0005) * Decay(t, length);
            double v = gain * env * band.Process(random.Noise());
            left[at + k] += v * std::sqrt(1 - pan);
            right[at + k] += v * std::sqrt(pan);
        }
    }
    // The room around them.
    cReverb roomL(R, 0.5, 0.4), roomR(R, 0.55, 0.4);
    for (size_t i = 0; i < n; ++i) {
        left[i] += 0.35 * roomL.Process(left[i]);
        right[i] += 0.35 * roomR.Process(right[i]);
    }
    // One shape for both channels, so they keep their balance.
    std::vector<double> both(n * 2);
    for (size_t i = 0; i < n; ++i) {
        both[i * 2] = left[i];
        both[i * 2 + 1] = right[i];
    }
    RemoveDc(both);
    const size_t fadeIn = static_cast<size_t>(0.05 * R), fadeOut = static_cast<size_t>(0.6 * R);
    for (size_t i = 0; i < n; ++i) {
        double g = 1;
        if (i < fadeIn)
            g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
        if (i + fadeOut > n)
            g *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(n - 1 - i) / static_cast<double>(fadeOut));
        both[i * 2] *= g;
        both[i * 2 + 1] *= g;
    }
    Normalise(both, 0.7);
    return ToPcm16(both);
}

// A firework's boom: a deep thump with a rolling tail. It lasts 1.4 s, less
// than the shortest time between two bursts of the congratulations screen
// (about 1.75 s), which replays it without rewinding: a boom still playing when
// the next burst goes off would swallow that burst's own.
std::vector<int16_t> Cannon(cRandom& random)
{
    std::vector<double> dry = Silence(1.4);
    cBiquad low, mid;
    low.LowPass(R, 180, 0.8);
    mid.LowPass(R, 1200, 0.7);
    double phase = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        double t = Time(i);
        double n = random.Noise();
        phase += kTwoPi * (38 + 70 * Decay(t, 0.05)) / R;
        dry[i] = Decay(t, 0.22) * std::sin(phase) + 2.5 * Decay(t, 0.15) * low.Process(n) +
                 0.6 * Decay(t, 0.03) * mid.Process(n);
    }
    std::vector<double> s = Silence(1.4);
    AddTail(s, dry, random, 1.6, 0.38, 900, 0.3);
    return Finish(s, 0.0015, 0.35, 0.85);
}

}  // namespace

// Every sound effect of the game folder: its file name, its channels, the span
// its length must keep (the tests check the written files against it) and the
// function that makes it. The build reads the file names from these lines, so
// adding a sound is one line here and the screen that plays it.
const std::vector<cEffectSpec>& AllEffects()
{
    // One entry a line, as the build reads them.
    // clang-format off
    static const std::vector<cEffectSpec> effects{
        {"pop.wav", 1, 0.03, 0.3, Pop},
        {"44mag.wav", 1, 0.5, 3.0, Shot},
        {"cloak.wav", 1, 0.3, 1.5, Cloak},
        {"affair.wav", 1, 0.15, 1.0, Swish},
        {"tut.wav", 1, 0.05, 0.4, Beep},
        {"ball.wav", 1, 0.2, 1.5, Ball},
        {"cube.wav", 1, 0.2, 1.5, Cube},
        {"Torvane.wav", 1, 0.4, 2.5, Flame},
        {"change.wav", 1, 0.01, 0.2, Click},
        {"applaus.wav", 2, 2.5, 3.6, Applause},
        {"cannon.wav", 1, 0.8, 1.5, Cannon},  // ends before the next burst
        {"undo.wav", 1, 0.05, 0.3, Rewind},
    };
    // clang-format on
    return effects;
}

cEffect MakeEffect(const cEffectSpec& spec)
{
    cEffect e;
    e.fileName = spec.fileName;
    e.channels = spec.channels;
    // Each effect has its own noise seed, so one can change without touching the others.
    uint32_t seed = 1;
    for (char c : e.fileName)
        seed = seed * 31 + static_cast<unsigned char>(c);
    cRandom random(seed);
    e.samples = spec.make(random);
    return e;
}

}  // namespace audio
