/*
 * Turns a timbre name into a playable instrument: a synthesised 16-bit sample with its tuning,
 * volume envelope and, for some, vibrato. MakeInstrument picks one of two routes. Sustained
 * timbres are summed from sine partials by Looped, which makes a sample that repeats without a
 * seam. Plucked, struck and drum timbres are computed sample by sample into a Buffer and finished
 * by OneShot, which plays through once. Both routes set c5Speed so that note 60 sounds at middle
 * C, or for the drums at the speed they were made, and Envelope is applied last.
 */
#include "tools/assets/audio/Instruments.h"

#include "tools/assets/audio/Synth.h"

#include <cmath>

namespace audio {

namespace {

constexpr double kMiddleC = 261.6255653;  // the pitch of note 60
// Samples use nearly the full range; the mix's headroom comes from note volumes.
constexpr double kSamplePeak = 0.9;

// One sine component. The harmonic multiplies the fundamental and need not be whole: the bell uses
// 2.76. Amplitudes matter only relative to each other, since the finished sample is normalised.
struct cPartial {
    double harmonic;
    double amplitude;
};

// A loop of exactly loopSeconds holding whole cycles of every voice: voice v runs
// at (cycles + detune[v]) cycles per loop, so the loop joins without a seam and the
// detuned voices beat gently against each other.
cInstrument Looped(const char* name, int rate, double loopSeconds, int cycles, const std::vector<cPartial>& partials,
                   const std::vector<int>& detune)
{
    cInstrument ins;
    ins.name = name;
    // Everything below counts cycles against this rounded length rather than against seconds, so
    // the wave closes exactly on a sample boundary.
    const int length = static_cast<int>(std::lround(loopSeconds * rate));
    std::vector<double> s(static_cast<size_t>(length), 0.0);
    for (size_t v = 0; v < detune.size(); ++v) {
        const double perLoop = cycles + detune[v];
        for (const cPartial& p : partials) {
            const double k = perLoop * p.harmonic;  // cycles of this partial per loop
            // Whole harmonics of a whole cycle count pass. A partial at 2.76 with 262 cycles would
            // give 723.12 cycles, jump at the join and click, so it is left out.
            if (std::fabs(k - std::round(k)) > 1e-9)
                continue;  // only whole cycles keep the loop seamless
            // Partials near half the sample rate would alias. At 22050 Hz the limit is 9922.5 Hz.
            if (k / loopSeconds > rate * 0.45)
                continue;
            // Each voice after the first starts at a shifted phase, so the detuned voices do not
            // all line up at the start of the loop.
            const double phase = 0.37 * static_cast<double>(v) * p.harmonic;
            for (int i = 0; i < length; ++i)
                s[static_cast<size_t>(i)] += p.amplitude * std::sin(kTwoPi * k * i / length + phase);
        }
    }
    // No fades here, unlike OneShot: fading the ends would put a dip in every pass of the loop.
    Normalise(s, kSamplePeak);
    ins.pcm = ToPcm16(s);
    ins.loop = true;
    ins.loopStart = 0;
    // One past the last sample, because sample number length would equal sample 0 again.
    ins.loopEnd = length;
    // Tuning follows the undetuned voice. For 262 cycles in 1 s, f0 is 262 Hz and c5Speed comes to
    // about 22018, slightly below the rate, which brings the tone down to 261.63 Hz.
    const double f0 = cycles / loopSeconds;
    ins.c5Speed = rate * kMiddleC / f0;
    return ins;
}

// A one-shot tone: its natural pitch is f0 at rate.
cInstrument OneShot(const char* name, int rate, double f0, std::vector<double> s)
{
    cInstrument ins;
    ins.name = name;
    // The order matters: removing the offset after the fades would lift the silent ends off zero,
    // and either step can change the peak, so normalising comes last.
    RemoveDc(s);
    FadeEnds(s, rate, 0.0005, 0.03);
    Normalise(s, kSamplePeak);
    ins.pcm = ToPcm16(s);
    ins.c5Speed = rate * kMiddleC / f0;
    return ins;
}

// Sawtooth-like spectrum with a soft roll-off.
std::vector<cPartial> Saw(int count, double rolloff)
{
    // Amplitude is 1/h to the power rolloff: 1 gives a true sawtooth's balance, more is duller. At
    // 1.35 the second harmonic has about 0.39 of the first.
    std::vector<cPartial> p;
    for (int h = 1; h <= count; ++h)
        p.push_back({static_cast<double>(h), std::pow(1.0 / h, rolloff)});
    return p;
}

// The sustain argument is an index into points, counted from 0, so it must be smaller than their
// number.
void Envelope(cInstrument& ins, std::vector<cEnvelopePoint> points, int sustain, int fadeout)
{
    ins.envelope = std::move(points);
    ins.sustainPoint = sustain;
    ins.fadeout = fadeout;
}

std::vector<double> Buffer(int rate, double seconds)
{
    return std::vector<double>(static_cast<size_t>(rate * seconds), 0.0);
}

}  // namespace

cInstrument MakeInstrument(eTimbre timbre)
{
    const int hi = 44100, lo = 22050;
    // Seeding from the timbre makes the noise independent of which instruments were built before.
    // Reordering the enum changes the seeds, and so the sound of the noise-based timbres.
    cRandom random(static_cast<uint32_t>(timbre) + 17);
    switch (timbre) {
    case eTimbre::warmPad: {
        // Voices of 262, 263 and 261 cycles in a 1 s loop beat once a second against the middle
        // one. A 0.1 s loop could only detune in 10 Hz steps, so the timbres with short loops use
        // a single voice.
        cInstrument ins =
            Looped("warm pad", lo, 1.0, 262, {{1, 1.0}, {2, 0.35}, {3, 0.18}, {4, 0.08}, {5, 0.05}}, {0, 1, -1});
        Envelope(ins, {{0, 0}, {14, 56}, {40, 44}}, 2, 300);
        ins.newNoteAction = 3;
        return ins;
    }
    case eTimbre::stringPad: {
        cInstrument ins = Looped("strings", lo, 1.0, 262, Saw(14, 1.35), {0, 1, -1});
        Envelope(ins, {{0, 0}, {10, 60}, {36, 46}}, 2, 360);
        ins.newNoteAction = 3;
        return ins;
    }
    case eTimbre::flute: {
        // 26 cycles in 0.1 s is 260 Hz, a little flat of middle C; c5Speed makes up the
        // difference.
        cInstrument ins = Looped("flute", lo, 0.1, 26, {{1, 1.0}, {2, 0.22}, {3, 0.12}, {4, 0.04}}, {0});
        Envelope(ins, {{0, 0}, {3, 64}, {10, 50}}, 2, 700);
        ins.vibratoSpeed = 20;
        ins.vibratoDepth = 4;
        ins.vibratoSweep = 40;
        return ins;
    }
    case eTimbre::square: {
        // Mostly odd harmonics give the hollow tone; the weak second one softens it.
        cInstrument ins =
            Looped("hollow lead", lo, 0.1, 26, {{1, 1.0}, {3, 0.30}, {5, 0.14}, {7, 0.07}, {9, 0.035}, {2, 0.08}}, {0});
        Envelope(ins, {{0, 0}, {2, 64}, {12, 46}}, 2, 800);
        ins.vibratoSpeed = 18;
        ins.vibratoDepth = 3;
        ins.vibratoSweep = 50;
        return ins;
    }
    case eTimbre::brass: {
        cInstrument ins = Looped("brass", lo, 1.0, 262, Saw(12, 1.1), {0, 1});
        Envelope(ins, {{0, 0}, {3, 64}, {10, 50}}, 2, 900);
        ins.vibratoSpeed = 16;
        ins.vibratoDepth = 2;
        ins.vibratoSweep = 60;
        return ins;
    }
    case eTimbre::bass: {
        cInstrument ins = Looped("bass", lo, 0.1, 13, {{1, 1.0}, {2, 0.30}, {3, 0.10}, {4, 0.03}}, {0});
        // 13 cycles in 0.1 s: a 130 Hz sample, played an octave or so lower.
        Envelope(ins, {{0, 0}, {1, 64}, {24, 44}}, 2, 1200);
        return ins;
    }
    case eTimbre::pluckBass: {
        // Two octaves below middle C, so c5Speed is about four times the rate and note 36 plays
        // the sample at its own speed.
        const double f0 = 65.4064;
        std::vector<double> s = Buffer(lo, 1.6);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / lo;
            double bright = Decay(t, 0.08);
            s[i] = Decay(t, 0.7) * (std::sin(kTwoPi * f0 * t) + 0.45 * bright * std::sin(kTwoPi * 2 * f0 * t) +
                                    0.2 * bright * std::sin(kTwoPi * 3 * f0 * t));
        }
        cInstrument ins = OneShot("pluck bass", lo, f0, s);
        // A flat envelope: the decay is already in the sample. The other one-shots do the same.
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 1400);
        return ins;
    }
    case eTimbre::pluck: {
        // Plucked string: a burst of filtered noise circulating in a damped delay.
        const int period = 84;  // 22050 / 84.5 = about 261 Hz
        std::vector<double> s = Buffer(lo, 1.8);
        std::vector<double> line(period);
        cOnePole soften;
        soften.Set(lo, 3500);
        for (double& v : line)
            v = soften.Process(random.Noise());
        for (size_t i = 0; i < s.size(); ++i) {
            size_t k = i % period;
            double next = line[(k + 1) % period];
            double out = line[k];
            // Averaging neighbours wears away high frequencies first, and the two weights sum to
            // 0.997, so the string also loses a little level on each trip. The average adds half a
            // sample of delay, hence period + 0.5 in the tuning below.
            line[k] = 0.4985 * (out + next);
            s[i] = out;
        }
        cInstrument ins = OneShot("pluck", lo, lo / (period + 0.5), s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 1000);
        return ins;
    }
    case eTimbre::piano: {
        std::vector<double> s = Buffer(lo, 2.2);
        const double f0 = kMiddleC;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / lo;
            // The modulation depth falls from the strike on, so the tone starts bright and
            // mellows. The modulator runs at the carrier's own frequency, which keeps the
            // overtones harmonic.
            double index = 1.6 * Decay(t, 0.35) + 0.15;
            double mod = std::sin(kTwoPi * f0 * t);
            s[i] = Decay(t, 0.9) * std::sin(kTwoPi * f0 * t + index * mod) +
                   0.15 * Decay(t, 0.05) * std::sin(kTwoPi * 7 * f0 * t);
        }
        cInstrument ins = OneShot("e-piano", lo, f0, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 900);
        return ins;
    }
    case eTimbre::bell: {
        std::vector<double> s = Buffer(lo, 2.4);
        const double f0 = kMiddleC;
        // The uneven ratios give the metallic ring. They are possible because nothing loops, and
        // higher partials die sooner: the decay time is 1.1 / 5.4, about 0.2 s, for the fourth.
        const cPartial parts[] = {{1.0, 1.0}, {2.0, 0.45}, {2.76, 0.25}, {5.4, 0.12}, {8.93, 0.05}};
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / lo;
            double v = 0;
            for (const cPartial& p : parts)
                v += p.amplitude * Decay(t, 1.1 / p.harmonic) * std::sin(kTwoPi * f0 * p.harmonic * t);
            s[i] = v;
        }
        cInstrument ins = OneShot("bell", lo, f0, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 600);
        return ins;
    }
    case eTimbre::marimba: {
        std::vector<double> s = Buffer(lo, 1.0);
        const double f0 = kMiddleC;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / lo;
            s[i] = Decay(t, 0.28) * std::sin(kTwoPi * f0 * t) + 0.35 * Decay(t, 0.04) * std::sin(kTwoPi * 4 * f0 * t) +
                   0.08 * Decay(t, 0.01) * std::sin(kTwoPi * 10 * f0 * t);
        }
        cInstrument ins = OneShot("marimba", lo, f0, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 1500);
        return ins;
    }
    case eTimbre::kick: {
        std::vector<double> s = Buffer(hi, 0.45);
        double phase = 0;
        cOnePole click;
        click.Set(hi, 2500);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / hi;
            // The pitch drops towards 48 Hz, so phase is summed step by step; multiplying a
            // changing frequency by t would bend the sweep.
            phase += kTwoPi * (48 + 95 * Decay(t, 0.035)) / hi;
            s[i] = Decay(t, 0.18) * std::sin(phase) + 0.3 * Decay(t, 0.004) * click.Process(random.Noise());
        }
        // The drums pass middle C as their pitch, which makes c5Speed equal the rate: note 60
        // plays them unchanged.
        cInstrument ins = OneShot("kick", hi, kMiddleC, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 2000);
        return ins;
    }
    case eTimbre::snare: {
        std::vector<double> s = Buffer(hi, 0.35);
        cBiquad band;
        band.BandPass(hi, 2800, 0.6);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / hi;
            s[i] = 0.55 * Decay(t, 0.05) * std::sin(kTwoPi * 190 * t) +
                   Decay(t, 0.09) * band.Process(random.Noise()) * 1.6;
        }
        cInstrument ins = OneShot("snare", hi, kMiddleC, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 2000);
        return ins;
    }
    case eTimbre::hat:
    case eTimbre::openHat:
    case eTimbre::shaker: {
        const bool open = timbre == eTimbre::openHat, shake = timbre == eTimbre::shaker;
        std::vector<double> s = Buffer(hi, open ? 0.5 : 0.12);
        cBiquad high;
        high.HighPass(hi, shake ? 5000 : 7500, 0.7);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / hi;
            // The shaker swells in from zero where the hats start at once; the open hat differs
            // from the closed one by its slower decay and longer buffer.
            double env = shake ? (1 - Decay(t, 0.008)) * Decay(t, 0.035) : Decay(t, open ? 0.15 : 0.022);
            s[i] = env * high.Process(random.Noise());
        }
        cInstrument ins = OneShot(open ? "open hat" : shake ? "shaker" : "hat", hi, kMiddleC, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 2000);
        return ins;
    }
    case eTimbre::crash: {
        std::vector<double> s = Buffer(hi, 2.6);
        cBiquad high, band;
        high.HighPass(hi, 3500, 0.7);
        band.BandPass(hi, 6000, 0.5);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / hi;
            // One noise value feeds both filters, so their outputs are two colourings of the same
            // hiss.
            double n = random.Noise();
            s[i] = (1 - Decay(t, 0.002)) * Decay(t, 0.8) * (high.Process(n) * 0.6 + band.Process(n));
        }
        cInstrument ins = OneShot("crash", hi, kMiddleC, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 300);
        return ins;
    }
    case eTimbre::timpani: {
        std::vector<double> s = Buffer(lo, 1.6);
        const double f0 = 98.0;
        cBiquad low;
        low.LowPass(lo, 400, 0.7);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / lo;
            // The partial at 1.5 times the pitch, 147 Hz, fades sooner than the 98 Hz fundamental,
            // leaving a clear note after the stroke.
            s[i] = Decay(t, 0.5) * (std::sin(kTwoPi * f0 * t) + 0.5 * std::sin(kTwoPi * 1.5 * f0 * t) * Decay(t, 0.2)) +
                   0.6 * Decay(t, 0.03) * low.Process(random.Noise());
        }
        cInstrument ins = OneShot("timpani", lo, f0, s);
        Envelope(ins, {{0, 64}, {1, 64}}, 1, 1200);
        return ins;
    }
    }
    // Reached only for a value outside the cases above; the caller then gets a default-built
    // instrument.
    return cInstrument();
}

}  // namespace audio
