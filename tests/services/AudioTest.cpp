// The audio handles and the mixer, on an offline device mixed by hand (exact
// and repeatable) and on SDL's dummy and disk drivers (a real device).

#include "services/Audio.h"
#include "tests/services/Fixtures.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Frames per second of the hand-made mix, so 4410 frames are 0.1 s. The dummy SDL device is
// expected to report the same rate.
constexpr int kRate = 44100;

// Root mean square over both channels together. A sine of peak A gives A / sqrt(2), so half scale
// gives about 11585; silence and an empty vector give exactly 0, which is why silence is compared
// with 0.0 and no tolerance.
double Rms(const std::vector<short>& samples)
{
    double sum = 0;
    // One square can reach 2^30, so two of them would already overflow an int; the sum is kept in
    // a double.
    for (short s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class AudioTest : public ::testing::Test {
protected:
    // Enter comes first because the sounds are opened by relative paths. The keep files put F/W
    // and F/M in place before WriteWav, since libsndfile creates no folders.
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/W/keep", "");
        dir.Write("F/M/keep", "");
        // 0.1 s of a 440 Hz sine at half scale, mono at 22050 Hz: the mixer
        // resamples it and plays it on both channels.
        WriteWav("F/W/beep.wav", 22050, 1, 0.1, 0.5, 440);
        dir.Write("F/M/tune.xm", MakeModule(16));  // a module under a wrong extension
        device = cAudioDevice::CreateOffline(kRate);
    }

    // Returns interleaved stereo, so frame i is at 2i and 2i + 1. Each call moves the playing
    // sounds on by that many frames: a call whose result is dropped still counts, and the order of
    // calls is part of the test.
    std::vector<short> Mix(int frames)
    {
        std::vector<short> out(static_cast<size_t>(frames) * 2);
        device.MixOffline(out.data(), frames);
        return out;
    }

    // Declared before the device, so it is destroyed after it.
    cTempDir dir;
    cAudioDevice device;
};

TEST_F(AudioTest, OpenedSoundIsSilentUntilPlayed)
{
    cSound sound;
    OpenSound(device, "./F/W/beep.wav", 1.0f, sound);
    ASSERT_FALSE(sound.IsEmpty());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(Rms(Mix(1024)), 0.0);
    Replay(sound, false);
    auto out = Mix(1024);
    // 1024 frames hold about 10.2 periods of the sine, not a whole number, and the sound is
    // resampled: hence the wide tolerance around 11585.
    EXPECT_NEAR(Rms(out), 0.5 * 32767 / std::sqrt(2.0), 800);
    EXPECT_EQ(out[200], out[201]) << "mono plays on both channels";
}

TEST_F(AudioTest, PlayWhilePlayingContinuesAndPlayAfterTheEndRestarts)
{
    cSound reference, sound;
    OpenSound(device, "./F/W/beep.wav", 1.0f, reference);
    Replay(reference, false);
    auto whole = Mix(4410);  // the whole sound: 0.1 s
    // Released so that nothing but the second sound is heard in the mixes compared with the
    // reference.
    reference.Release();

    OpenSound(device, "./F/W/beep.wav", 1.0f, sound);
    Replay(sound, false);
    auto first = Mix(1000);
    Replay(sound, false);  // goes on where it is
    auto second = Mix(1000);
    // 1000 frames are 2000 samples: the first mix must equal samples 0 to 1999 of the reference
    // and the second 2000 to 3999, with no gap and no rewind.
    EXPECT_EQ(std::vector<short>(first.begin(), first.end()), std::vector<short>(whole.begin(), whole.begin() + 2000));
    EXPECT_EQ(second, std::vector<short>(whole.begin() + 2000, whole.begin() + 4000));

    // 2000 of the 4410 frames are already played, so 5000 more go well past the end.
    Mix(5000);  // past the end
    EXPECT_FALSE(sound.IsPlaying()) << "a sound that does not repeat stops at its end";
    EXPECT_EQ(Rms(Mix(500)), 0.0);
    Replay(sound, false);
    EXPECT_EQ(Mix(1000), std::vector<short>(whole.begin(), whole.begin() + 2000)) << "restarts from the beginning";

    // The sound is 1000 frames in and still playing; with true it goes back to the start instead
    // of continuing.
    Replay(sound, true);  // rewind
    EXPECT_EQ(Mix(1000), std::vector<short>(whole.begin(), whole.begin() + 2000));
    sound.Stop();
    EXPECT_EQ(Rms(Mix(500)), 0.0);
    sound.Reset();
    sound.Play();
    EXPECT_EQ(Mix(1000), std::vector<short>(whole.begin(), whole.begin() + 2000)) << "reset rewinds";
}

TEST_F(AudioTest, RepeatVolumeAndRelease)
{
    cSound sound;
    OpenSound(device, "./F/W/beep.wav", 1.0f, sound);
    sound.SetRepeat(true);
    Replay(sound, false);
    // One second, ten times the length of the sound.
    Mix(44100);
    EXPECT_TRUE(sound.IsPlaying()) << "a repeating sound goes on past its end";
    EXPECT_GT(Rms(Mix(1024)), 5000);

    sound.SetVolume(0.0f);
    EXPECT_EQ(Rms(Mix(1024)), 0.0) << "volume 0 is silent";
    sound.SetVolume(0.5f);
    // Half volume on a half-scale sine gives a peak of 0.25 and an RMS near 5792. 4410 frames are
    // 44 whole periods, so the tolerance can be tighter than for 1024 frames.
    EXPECT_NEAR(Rms(Mix(4410)), 0.25 * 32767 / std::sqrt(2.0), 500);

    // The copy refers to the same playing sound, so the sound must stop at the second release and
    // not at the first.
    cSound copy = sound;
    sound.Release();
    EXPECT_GT(Rms(Mix(1024)), 1000) << "a second reference keeps it playing";
    copy.Release();
    EXPECT_EQ(Rms(Mix(1024)), 0.0) << "releasing the last reference stops it";
}

TEST_F(AudioTest, EmptyHandlesAndUnreadableFilesDoNothing)
{
    cSound empty;
    Replay(empty, true);
    empty.Play();
    empty.SetVolume(1);
    empty.SetRepeat(true);
    empty.Stop();
    EXPECT_FALSE(empty.IsPlaying());

    dir.Write("F/W/garbage.wav", "RIFF....WAVEfmt nothing useful here");
    cSound sound;
    // A missing file, bad content under a RIFF start, a folder and an empty name must all leave
    // the handle empty, and Replay must accept that handle.
    for (const char* name : {"./F/W/missing.wav", "./F/W/garbage.wav", "./F/W", ""}) {
        OpenSound(device, name, 1.0f, sound);
        EXPECT_TRUE(sound.IsEmpty()) << name;
        Replay(sound, false);
        OpenMusic(device, name, sound, 1.0f);
        EXPECT_TRUE(sound.IsEmpty()) << name;
    }
    EXPECT_EQ(Rms(Mix(1024)), 0.0);

    cAudioDevice none;
    EXPECT_TRUE(none.IsEmpty());
    // The file is good here: it is the empty device alone that leaves the handle empty.
    OpenSound(none, "./F/W/beep.wav", 1.0f, sound);
    EXPECT_TRUE(sound.IsEmpty());
}

TEST_F(AudioTest, MusicStartsLoopingUnlessItsVolumeIsZero)
{
    cSound music;
    OpenMusic(device, "./F/M/tune.xm", music, 0.8f);
    ASSERT_FALSE(music.IsEmpty()) << "the module is found from its content";
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GT(Rms(Mix(4096)), 500);
    // Two seconds take the 16-row tune round about six times.
    Mix(kRate * 2);  // the tune lasts about a third of a second
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GT(Rms(Mix(4096)), 500) << "music loops";

    cSound quiet;
    OpenMusic(device, "./F/M/tune.xm", quiet, 0.0f);
    EXPECT_FALSE(quiet.IsEmpty()) << "opened";
    EXPECT_FALSE(quiet.IsPlaying()) << "but not started at volume 0";
}

TEST_F(AudioTest, OpeningIntoAHandleReleasesWhatItHeld)
{
    cSound music;
    OpenMusic(device, "./F/M/tune.xm", music, 1.0f);
    ASSERT_GT(Rms(Mix(2048)), 500);
    // The open cannot succeed without a device, yet the handle must still let go of the tune it
    // was playing.
    OpenMusic(cAudioDevice(), "./F/M/tune.xm", music, 1.0f);
    EXPECT_TRUE(music.IsEmpty());
    EXPECT_EQ(Rms(Mix(2048)), 0.0) << "the previous music stopped";

    // A sound file opened as music, and a module opened as an effect.
    OpenMusic(device, "./F/W/beep.wav", music, 1.0f);
    EXPECT_TRUE(music.IsPlaying());
    cSound effect;
    OpenSound(device, "./F/M/tune.xm", 1.0f, effect);
    EXPECT_FALSE(effect.IsEmpty());
}

TEST_F(AudioTest, ASoundOutlivingItsDeviceHandleStillWorks)
{
    // The globals are released sound first; even in the other order nothing
    // breaks, because a sound keeps its device alive.
    cSound sound;
    OpenSound(device, "./F/W/beep.wav", 1.0f, sound);
    // A weak pointer watches the mixer without keeping it alive, so expired() tells exactly when
    // the last owner has gone.
    std::weak_ptr<cMixer> mixer = device.mixer;
    cAudioDevice keep = device;
    device = cAudioDevice();
    // Both device handles are now empty, which leaves the sound as the mixer's only owner.
    keep = cAudioDevice();
    EXPECT_FALSE(mixer.expired());
    Replay(sound, true);
    sound.Release();
    EXPECT_TRUE(mixer.expired());
}

TEST(AudioDeviceTest, OpensSdlDevicesAndRunsSilentWithoutOne)
{
    // No device: silent, said once however often it is tried.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // One capture spans both attempts, and the text is compared whole: a second copy of the
    // message would fail the test.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cAudioDevice::Open().IsEmpty());
    // SDL chooses its driver when the audio subsystem starts, so it is shut down between attempts
    // for the environment to be read again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_TRUE(cAudioDevice::Open().IsEmpty());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(program_invocation_short_name) + " : aucune sortie son, le jeu reste muet\n");

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cAudioDevice dummy = cAudioDevice::Open();
    ASSERT_FALSE(dummy.IsEmpty());
    EXPECT_EQ(dummy.SampleRate(), kRate);
    // The device is let go before the subsystem under it is shut down.
    dummy = cAudioDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AudioDeviceTest, DiskDriverRecordsThePlayingMusic)
{
    cTempDir dir;
    dir.Write("tune.mod", MakeModule(64));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    // No delay between writes, so the recording does not depend on real-time pacing.
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        // The scope ends the music, then the device, before the recording is read back.
        cAudioDevice device = cAudioDevice::Open();
        ASSERT_FALSE(device.IsEmpty());
        cSound music;
        OpenMusic(device, (dir / "tune.mod").c_str(), music, 1.0f);
        ASSERT_TRUE(music.IsPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_DISKAUDIOFILE");
    // The environment belongs to the whole process, so later tests are left with the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string raw = dir.Read("out.raw");
    // 4096 bytes are 2048 samples, or 1024 stereo frames.
    ASSERT_GE(raw.size(), 4096u);
    std::vector<short> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_GT(Rms(samples), 500) << "the device played the music";
}

}  // namespace
