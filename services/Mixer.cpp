#include "services/Mixer.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libsndfile reads from memory through these.
struct MemoryFile {
    const std::string* data;
    sf_count_t position;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data->size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->data->size());
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->position + offset : size + offset;
    file->position = std::clamp<sf_count_t>(target, 0, size);
    return file->position;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->data->size());
    sf_count_t n = std::min(count, size - file->position);
    std::memcpy(buffer, file->data->data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

// Effects are WAV files: RIFF, or its 64-bit form RF64, with the form type WAVE.
// Only such files reach libsndfile, so none of its readers for other formats
// ever sees a file of the game folder; everything else is tried as a module.
bool IsWavFile(const std::string& contents)
{
    return contents.size() >= 12 && (contents.compare(0, 4, "RIFF") == 0 || contents.compare(0, 4, "RF64") == 0) &&
           contents.compare(8, 4, "WAVE") == 0;
}

// Number of frames the resampler below makes of `frames` frames at `from` Hz
// for a device at `to` Hz.
double ResampledFrames(sf_count_t frames, int from, int to)
{
    if (from == to)
        return static_cast<double>(frames);
    return std::floor(static_cast<double>(frames - 1) * to / from) + 1;
}

// Decodes a WAV file into stereo floats at rate, or returns false. The length the
// header gives is checked before anything is decoded, and decoding stops at it,
// so memory stays proportional to the sound that is really there.
bool DecodeSound(const std::string& contents, int rate, std::vector<float>& out)
{
    MemoryFile file{&contents, 0};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        return false;
    // The length is capped twice: in the frames played, and in the frames
    // gathered at the file's own rate before resampling (a 384 kHz effect of 60
    // seconds would hold 23 million frames).
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000 ||
        info.frames <= 0 || info.frames > kMaxEffectSourceFrames ||
        ResampledFrames(info.frames, info.samplerate, rate) > kMaxEffectSeconds * rate) {
        sf_close(sound);
        return false;
    }

    // To stereo, a block at a time: mono is doubled, more channels keep their
    // first two.
    const size_t channels = static_cast<size_t>(info.channels);
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<size_t>(kBlock) * channels);
    std::vector<float> stereo;
    stereo.reserve(static_cast<size_t>(info.frames) * 2);
    sf_count_t left = info.frames;
    while (left > 0) {
        const sf_count_t got = sf_readf_float(sound, block.data(), std::min(left, kBlock));
        if (got <= 0)
            break;
        for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
            stereo.push_back(block[i * channels]);
            stereo.push_back(block[i * channels + (channels > 1 ? 1 : 0)]);
        }
        left -= got;
    }
    sf_close(sound);
    const size_t frames = stereo.size() / 2;
    if (frames == 0)
        return false;
    if (info.samplerate == rate) {
        out = std::move(stereo);
        return true;
    }
    // To the device's rate, by linear interpolation: good enough for effects.
    const double step = static_cast<double>(info.samplerate) / rate;
    const size_t outFrames =
        static_cast<size_t>(ResampledFrames(static_cast<sf_count_t>(frames), info.samplerate, rate));
    out.resize(outFrames * 2);
    for (size_t i = 0; i < outFrames; ++i) {
        double at = i * step;
        size_t k = std::min(static_cast<size_t>(at), frames - 1);
        double f = at - k;
        size_t k1 = std::min(k + 1, frames - 1);
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = static_cast<float>(stereo[k * 2 + c] * (1 - f) + stereo[k1 * 2 + c] * f);
    }
    return true;
}

openmpt_module* OpenModule(const std::string& contents)
{
    int error = 0;
    return openmpt_module_create_from_memory2(contents.data(), contents.size(), openmpt_log_func_silent, nullptr,
                                              openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
}

}  // namespace

// --- cStream ---------------------------------------------------------------

std::shared_ptr<cStream> cStream::Create(const std::shared_ptr<cMixer>& mixer, const std::string& contents)
{
    if (!mixer || contents.empty())
        return nullptr;
    std::shared_ptr<cStream> stream(new cStream(mixer));
    if (IsWavFile(contents)) {
        if (!DecodeSound(contents, mixer->SampleRate(), stream->samples))
            return nullptr;
    } else {
        stream->module = OpenModule(contents);
        if (!stream->module)
            return nullptr;
        openmpt_module_set_repeat_count(stream->module, 0);
    }
    std::lock_guard<std::mutex> guard(mixer->Lock());
    mixer->Add(stream.get());
    return stream;
}

cStream::~cStream()
{
    {
        std::lock_guard<std::mutex> guard(mixer->Lock());
        mixer->Remove(this);
    }
    if (module)
        openmpt_module_destroy(module);
}

void cStream::Play()
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    playing = true;
}

void cStream::Stop()
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    playing = false;
}

void cStream::Reset()
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    Rewind();
}

void cStream::SetRepeat(bool on)
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    repeat = on;
    if (module)
        openmpt_module_set_repeat_count(module, on ? -1 : 0);
}

void cStream::SetVolume(float newVolume)
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    volume = newVolume < 0.0f ? 0.0f : newVolume;
}

bool cStream::IsPlaying() const
{
    std::lock_guard<std::mutex> guard(mixer->Lock());
    return playing;
}

void cStream::Rewind()
{
    position = 0;
    if (module)
        openmpt_module_set_position_seconds(module, 0.0);
}

void cStream::MixInto(float* out, int frames)
{
    if (!playing)
        return;
    int done = 0;
    if (module) {
        if (scratch.size() < static_cast<size_t>(frames) * 2)
            scratch.resize(static_cast<size_t>(frames) * 2);
        while (done < frames) {
            size_t got = openmpt_module_read_interleaved_float_stereo(
                module, mixer->SampleRate(), static_cast<size_t>(frames - done), scratch.data());
            if (got == 0)
                break;
            for (size_t i = 0; i < got * 2; ++i)
                out[static_cast<size_t>(done) * 2 + i] += scratch[i] * volume;
            done += static_cast<int>(got);
        }
    } else {
        const size_t total = samples.size() / 2;
        while (done < frames && position < total) {
            size_t n = std::min(total - position, static_cast<size_t>(frames - done));
            const float* from = samples.data() + position * 2;
            float* to = out + static_cast<size_t>(done) * 2;
            for (size_t i = 0; i < n * 2; ++i)
                to[i] += from[i] * volume;
            position += n;
            done += static_cast<int>(n);
            if (position >= total && repeat)
                position = 0;
        }
    }
    if (done < frames) {
        // The end of a sound that does not repeat: it stops, and the next play
        // starts it from its beginning.
        playing = false;
        Rewind();
    }
}

// --- cMixer ----------------------------------------------------------------

cMixer::cMixer(int sampleRate, unsigned int deviceId)
    : rate(sampleRate)
    , device(deviceId)
{}

cMixer::~cMixer()
{
    if (device != 0)
        SDL_CloseAudioDevice(device);  // waits for a running callback
}

void cMixer::Add(cStream* stream)
{
    streams.push_back(stream);
}

void cMixer::Remove(cStream* stream)
{
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
}

void cMixer::Mix(short* output, int frames)
{
    std::lock_guard<std::mutex> guard(lock);
    const size_t values = static_cast<size_t>(frames) * 2;
    if (accumulator.size() < values)
        accumulator.resize(values);
    std::fill(accumulator.begin(), accumulator.begin() + static_cast<long>(values), 0.0f);
    for (cStream* stream : streams)
        stream->MixInto(accumulator.data(), frames);
    for (size_t i = 0; i < values; ++i) {
        float v = accumulator[i] * 32767.0f;
        output[i] = static_cast<short>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

void cMixer::Callback(void* user, unsigned char* stream, int length)
{
    auto* mixer = static_cast<cMixer*>(user);
    mixer->Mix(reinterpret_cast<short*>(stream), length / 4);
}
