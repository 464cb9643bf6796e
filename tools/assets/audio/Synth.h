#pragma once
// Small building blocks for synthesising sounds and instrument samples: a
// seeded noise source, filters, a simple reverb and the 16-bit conversion.
// Everything is deterministic: the same calls give the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The generator's own random source (never the C library's, so every run and
// every machine gives the same bytes).
class cRandom {
public:
    explicit cRandom(uint32_t seed)
        : state(seed * 2654435761u + 0x9E3779B9u)
    {}
    uint32_t Next();
    double Uniform();  // [0, 1)
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    int Below(int count);                             // 0 .. count-1
    double Noise() { return Uniform() * 2.0 - 1.0; }  // white noise in [-1, 1)

private:
    uint32_t state;
};

// Second-order filter section (the usual bilinear designs); the coefficients may
// be changed between samples for sweeps.
class cBiquad {
public:
    void LowPass(double rate, double frequency, double q);
    void HighPass(double rate, double frequency, double q);
    void BandPass(double rate, double frequency, double q);  // peak gain 1
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole smoothing low-pass.
class cOnePole {
public:
    void Set(double rate, double frequency);
    double Process(double x) { return y += k * (x - y); }

private:
    double k = 1, y = 0;
};

// A small room: parallel combs into series all-passes, mono in, mono out.
class cReverb {
public:
    cReverb(double rate, double size, double damping);
    double Process(double x);

private:
    struct Line {
        std::vector<double> buffer;
        size_t at = 0;
        double store = 0;
    };
    std::vector<Line> combs, allpasses;
    double feedback, damp;
};

// Exponential decay to 1/e after time seconds.
double Decay(double t, double time);

// Smooth fades at both ends (raised cosine over the given seconds), so a sound
// starts and ends at silence without a click.
void FadeEnds(std::vector<double>& samples, double rate, double fadeIn, double fadeOut);

// Scales so that the largest magnitude becomes peak.
void Normalise(std::vector<double>& samples, double peak);

// Removes the mean (DC offset).
void RemoveDc(std::vector<double>& samples);

// Rounds to 16-bit with clamping.
std::vector<int16_t> ToPcm16(const std::vector<double>& samples);

// Writes 16-bit PCM WAV at rate; samples interleaved when channels is 2.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace audio
