#pragma once
// The mixer behind the audio handles: every playing stream is added into the
// output under one lock, from the audio device's callback (or on demand for an
// offline device).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct openmpt_module;

class cMixer;

// The longest effect the mixer holds in memory: far above any effect of the game
// (they last seconds), and at most a few tens of megabytes at any device rate.
constexpr int kMaxEffectSeconds = 60;
// The most frames an effect file may hold at its own rate: 60 seconds at 48 kHz.
// A file at a higher rate may be that much shorter.
constexpr long long kMaxEffectSourceFrames = 60LL * 48000;

// One playable sound: decoded samples in memory, or a tracker module rendered
// while it plays. Its position, volume and repeat flag are its own.
class cStream {
public:
    ~cStream();
    cStream(const cStream&) = delete;
    cStream& operator=(const cStream&) = delete;

    // Decodes file contents; the format is found from the bytes. A WAV file
    // (RIFF or RF64) is an effect, decoded whole and converted to the mixer's
    // rate; an effect that would last longer than kMaxEffectSeconds there is
    // refused. Anything else is tried as a tracker module, rendered while it
    // plays. Returns nullptr for what is neither.
    static std::shared_ptr<cStream> Create(const std::shared_ptr<cMixer>& mixer, const std::string& contents);

    void Play();
    void Stop();
    void Reset();
    void SetRepeat(bool repeat);
    void SetVolume(float volume);
    bool IsPlaying() const;
    bool IsModule() const { return module != nullptr; }
    // Length of an effect in frames at the mixer's rate; 0 for a module.
    size_t EffectFrames() const { return samples.size() / 2; }

    // Adds frames stereo frames into out (interleaved floats); called with the
    // mixer's lock held.
    void MixInto(float* out, int frames);

private:
    explicit cStream(std::shared_ptr<cMixer> owner)
        : mixer(std::move(owner))
    {}
    void Rewind();

    std::shared_ptr<cMixer> mixer;     // keeps the device open while the sound exists
    std::vector<float> samples;        // stereo, at the mixer's rate (effects)
    openmpt_module* module = nullptr;  // music
    std::vector<float> scratch;        // module output before it is added
    size_t position = 0;               // in frames, for samples
    float volume = 1.0f;
    bool repeat = false;
    bool playing = false;
};

class cMixer {
public:
    // Without a device id, nobody pulls the output: MixOffline does.
    explicit cMixer(int sampleRate, unsigned int deviceId = 0);
    ~cMixer();
    cMixer(const cMixer&) = delete;
    cMixer& operator=(const cMixer&) = delete;

    int SampleRate() const { return rate; }

    // Mixes every playing stream into frames stereo frames of 16-bit output.
    void Mix(short* output, int frames);

    std::mutex& Lock() { return lock; }
    void Add(cStream* stream);     // lock held by the caller
    void Remove(cStream* stream);  // lock held by the caller
    void AttachDevice(unsigned int deviceId) { device = deviceId; }

    // SDL's callback.
    static void Callback(void* mixer, unsigned char* stream, int length);

private:
    int rate;
    unsigned int device;
    std::mutex lock;
    std::vector<cStream*> streams;
    std::vector<float> accumulator;
};
