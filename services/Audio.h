#pragma once
// Audio handles: the output device and the sounds that play on it.
//
// Both are reference-counted handles. Copying one adds a reference; an object
// lives while a handle refers to it, and releasing the last reference to a sound
// stops it. An empty handle is valid everywhere and makes every operation do
// nothing, so a machine without an audio device simply runs silent.
//
// Effects are decoded whole into memory; music (tracker modules) is rendered
// while it plays. The file's format is found from its content, not its name.

#include <memory>

class cMixer;
class cStream;

class cAudioDevice {
public:
    cAudioDevice() = default;

    // Opens the default output device, or gives an empty handle when there is
    // none (no driver, no hardware); the first time that happens in a run, says
    // on the standard error stream that the program stays silent.
    static cAudioDevice Open();

    // A device whose output nobody plays: the mixer runs only when asked (tests,
    // benchmarks). sampleRate in frames per second.
    static cAudioDevice CreateOffline(int sampleRate);

    bool IsEmpty() const { return !mixer; }
    explicit operator bool() const { return mixer != nullptr; }
    int SampleRate() const;

    // Mixes frames stereo frames of interleaved 16-bit output; for an offline
    // device, this is how time passes.
    void MixOffline(short* output, int frames) const;

    std::shared_ptr<cMixer> mixer;
};

class cSound {
public:
    cSound() = default;

    bool IsEmpty() const { return !stream; }
    explicit operator bool() const { return stream != nullptr; }

    // A sound that is still playing keeps playing from where it is; one that has
    // ended or was stopped plays on from its position (from the start once it has
    // ended).
    void Play() const;
    void Stop() const;
    void Reset() const;  // back to the beginning
    void SetRepeat(bool repeat) const;
    void SetVolume(float volume) const;  // 0 silent, 1 full
    bool IsPlaying() const;

    // Drops this reference; the sound stops when it was the last one.
    void Release() { stream.reset(); }

    std::shared_ptr<cStream> stream;
};

// Opens a sound effect into target, without playing it. target is emptied first;
// it stays empty when the device is empty or the file cannot be decoded.
void OpenSound(cAudioDevice device, const char* fileName, float volume, cSound& target);

// Opens music into target (emptied first, which stops the music it held), sets it
// to repeat and to volume, and plays it unless volume is exactly 0.
void OpenMusic(cAudioDevice device, const char* fileName, cSound& target, float volume);

// Plays sound, from its beginning when rewind is set. Nothing for an empty sound.
void Replay(cSound sound, bool rewind);
