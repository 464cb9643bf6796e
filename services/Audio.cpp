#include "services/Audio.h"

#include "platform/Language.h"
#include "services/Mixer.h"
#include "platform/Paths.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceFrames = 1024;

// Effects and tracker modules are read whole: the game's own are at most a few
// megabytes, and no effect of 60 seconds needs more than this.
constexpr std::size_t kMaxSoundFileBytes = std::size_t(64) << 20;

// Opens a sound or music file into target; the format comes from its content.
void OpenInto(const cAudioDevice& device, const char* fileName, cSound& target)
{
    // Emptied before any check, so every early return leaves target empty rather than holding the
    // previous sound.
    target.Release();
    if (device.IsEmpty() || !fileName)
        return;
    std::string contents;
    if (!ReadWholeFile(fileName, contents, kMaxSoundFileBytes))
        return;
    target.stream = cStream::Create(device.mixer, contents);
}

// Without a device the program plays on silently; the player hears of it once
// a run, on the standard error stream, in the game's language.
void SayRunningSilent()
{
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr, TrUtf8("%s : aucune sortie son, le jeu reste muet\n"), program_invocation_short_name);
}

}  // namespace

cAudioDevice cAudioDevice::Open()
{
    cAudioDevice device;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayRunningSilent();
        return device;
    }

    auto mixer = std::make_shared<cMixer>(kDeviceRate);
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = cMixer::Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SayRunningSilent();
        return device;
    }
    mixer->AttachDevice(id);
    SDL_PauseAudioDevice(id, 0);
    device.mixer = mixer;
    return device;
}

cAudioDevice cAudioDevice::CreateOffline(int sampleRate)
{
    cAudioDevice device;
    device.mixer = std::make_shared<cMixer>(sampleRate);
    return device;
}

int cAudioDevice::SampleRate() const
{
    return mixer ? mixer->SampleRate() : 0;
}

void cAudioDevice::MixOffline(short* output, int frames) const
{
    if (mixer)
        mixer->Mix(output, frames);
}

void cSound::Play() const
{
    if (stream)
        stream->Play();
}

void cSound::Stop() const
{
    if (stream)
        stream->Stop();
}

void cSound::Reset() const
{
    if (stream)
        stream->Reset();
}

void cSound::SetRepeat(bool repeat) const
{
    if (stream)
        stream->SetRepeat(repeat);
}

void cSound::SetVolume(float volume) const
{
    if (stream)
        stream->SetVolume(volume);
}

bool cSound::IsPlaying() const
{
    // A sound of exactly 1024 frames still counts as playing after a 1024-frame mix; the next mix
    // comes up short and stops it.
    return stream && stream->IsPlaying();
}

void OpenSound(cAudioDevice device, const char* fileName, float volume, cSound& target)
{
    OpenInto(device, fileName, target);
    target.SetVolume(volume);
}

void OpenMusic(cAudioDevice device, const char* fileName, cSound& target, float volume)
{
    OpenInto(device, fileName, target);
    if (target.IsEmpty())
        return;
    target.SetRepeat(true);
    target.SetVolume(volume);
    // At volume 0 the music stays loaded at its beginning, ready for a later Play.
    if (volume != 0.0f)
        target.Play();
}

void Replay(cSound sound, bool rewind)
{
    if (sound.IsEmpty())
        return;
    if (rewind)
        sound.Reset();
    sound.Play();
}
