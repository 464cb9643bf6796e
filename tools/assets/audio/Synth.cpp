/*
 * Makes and shapes sound as doubles around the range -1 to 1, then converts it to 16-bit samples
 * and stores them through libsndfile. The random source, the filters and the reverb carry state
 * from call to call, so a result depends on the calls before it and separate sounds need separate
 * instances. The fades, the scaling and the DC removal work in place on a finished buffer, before
 * ToPcm16 and WriteWav.
 */
#include "tools/assets/audio/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

uint32_t cRandom::Next()
{
    // xorshift32: tiny, fast and fully specified.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double cRandom::Uniform()
{
    // Keeps the upper 24 bits and divides by 2^24. The largest result is 16777215 / 16777216, so 1
    // is never reached and Below cannot return count itself.
    return (Next() >> 8) * (1.0 / 16777216.0);
}

int cRandom::Below(int count)
{
    // A count of 1 or less gives 0 without drawing a number, so the random sequence does not move
    // on.
    return count <= 1 ? 0 : static_cast<int>(Uniform() * count);
}

void cBiquad::Set(double nb0, double nb1, double nb2, double a0, double na1, double na2)
{
    // Dividing by a0 here saves Process a division per sample. The stored samples x1 to y2 are
    // left alone, so a sweep carries on from the current signal.
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
}

void cBiquad::LowPass(double rate, double frequency, double q)
{
    // The cap at 0.45 of the rate keeps w below pi, where the sine is still positive and the
    // filter stays stable. q must be above 0.
    double w = kTwoPi * std::min(frequency, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void cBiquad::HighPass(double rate, double frequency, double q)
{
    double w = kTwoPi * std::min(frequency, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void cBiquad::BandPass(double rate, double frequency, double q)
{
    double w = kTwoPi * std::min(frequency, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double cBiquad::Process(double x)
{
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void cOnePole::Set(double rate, double frequency)
{
    k = 1.0 - std::exp(-kTwoPi * frequency / rate);
}

cReverb::cReverb(double rate, double size, double damping)
    : feedback(0.70 + 0.28 * size)
    , damp(damping)
{
    // Mutually prime delays in milliseconds.
    const double combMs[] = {29.7, 37.1, 41.1, 43.7, 31.3, 47.9};
    // Four diffusers in series smear the combs' echoes into a smooth tail.
    const double allMs[] = {12.7, 9.3, 5.0, 1.7};
    for (double ms : combMs) {
        Line line;
        // A size of 0.4 leaves the comb delays as listed: 29.7 ms at 44100 Hz is 1309 samples. A
        // buffer needs at least one sample, as Process takes the position modulo its length.
        line.buffer.assign(static_cast<size_t>(ms * (0.6 + size) * rate / 1000.0), 0.0);
        combs.push_back(line);
    }
    for (double ms : allMs) {
        Line line;
        line.buffer.assign(static_cast<size_t>(ms * rate / 1000.0), 0.0);
        allpasses.push_back(line);
    }
}

double cReverb::Process(double x)
{
    double out = 0;
    for (Line& c : combs) {
        // The oldest sample is read before its slot is overwritten, which makes the delay equal to
        // the buffer length. No dry signal is mixed in, so the output stays silent until the
        // shortest comb has come round.
        double y = c.buffer[c.at];
        c.store = y * (1 - damp) + c.store * damp;
        c.buffer[c.at] = x + c.store * feedback;
        c.at = (c.at + 1) % c.buffer.size();
        out += y;
    }
    out /= static_cast<double>(combs.size());
    for (Line& a : allpasses) {
        double b = a.buffer[a.at];
        double y = -out + b;
        a.buffer[a.at] = out + b * 0.5;
        a.at = (a.at + 1) % a.buffer.size();
        out = y;
    }
    return out;
}

double Decay(double t, double time)
{
    return std::exp(-t / time);
}

void FadeEnds(std::vector<double>& samples, double rate, double fadeIn, double fadeOut)
{
    const size_t n = samples.size();
    // Fades longer than the sound are cut to its length. If the two overlap, both gains apply to
    // the shared samples.
    const size_t in = std::min(n, static_cast<size_t>(fadeIn * rate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOut * rate));
    for (size_t i = 0; i < in; ++i)
        samples[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
}

void Normalise(std::vector<double>& samples, double peak)
{
    double top = 0;
    for (double s : samples)
        top = std::max(top, std::fabs(s));
    // Silence is left as it is, since there is no peak to divide by.
    if (top <= 0)
        return;
    for (double& s : samples)
        s *= peak / top;
}

// The shift moves the ends and the peak too, so a later call can undo the silent ends of FadeEnds
// and the level set by Normalise.
void RemoveDc(std::vector<double>& samples)
{
    if (samples.empty())
        return;
    double mean = 0;
    for (double s : samples)
        mean += s;
    mean /= static_cast<double>(samples.size());
    for (double& s : samples)
        s -= mean;
}

std::vector<int16_t> ToPcm16(const std::vector<double>& samples)
{
    std::vector<int16_t> out(samples.size());
    // The upper limit is one step below 1 because 32768 does not fit: 1.0 becomes 32767, while
    // -1.0 becomes -32768.
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0, 32767.0 / 32768.0) * 32768.0));
    return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // No metadata chunks: the file holds only the format and the samples, so its
    // bytes depend on nothing but the sound.
    sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    sf_count_t written = sf_writef_short(file, samples.data(), frames);
    // The close comes first in the test so that it also runs after a short write.
    return sf_close(file) == 0 && written == frames;
}

}  // namespace audio
