#pragma once
// A tracker module as the composer builds it, independent of the file format,
// and the two writers that turn it into Impulse Tracker (.it) and FastTracker 2
// (.xm) files.
//
// Notes use the Impulse Tracker numbering: 60 is C-5, the pitch at which an
// instrument's sample plays at its c5Speed. The .xm writer shifts them by one
// octave (its C-4) so that a module sounds the same in both formats.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr int kNoteNone = -1;
constexpr int kNoteOff = -2;     // key released: the envelope's release and fadeout run
constexpr int kLowestNote = 12;  // the range both formats can hold
constexpr int kHighestNote = 107;

enum class eEffect : uint8_t { none, speed, tempo, noteCut, noteDelay };

struct cCell {
    int note = kNoteNone;
    int instrument = 0;  // 1-based, 0 = none
    int volume = -1;     // 0..64, -1 = none
    eEffect effect = eEffect::none;
    int parameter = 0;

    bool IsEmpty() const { return note == kNoteNone && instrument == 0 && volume < 0 && effect == eEffect::none; }
    bool operator==(const cCell& o) const
    {
        return note == o.note && instrument == o.instrument && volume == o.volume && effect == o.effect &&
               parameter == o.parameter;
    }
};

struct cEnvelopePoint {
    int tick;
    int value;  // 0..64
};

// One instrument with one mono 16-bit sample and a volume envelope.
struct cInstrument {
    std::string name;
    std::vector<int16_t> pcm;
    bool loop = false;
    int loopStart = 0;                     // frames
    int loopEnd = 0;                       // frames, exclusive
    double c5Speed = 44100;                // playback rate (Hz) at note 60
    int volume = 64;                       // default note volume 0..64
    std::vector<cEnvelopePoint> envelope;  // at most 12 points
    int sustainPoint = -1;                 // envelope point held until the key is released
    int fadeout = 256;                     // volume lost per tick after release, in 1/32768 (0..4095)
    int newNoteAction = 0;                 // .it only: 0 cut, 2 note off, 3 note fade
    int vibratoSpeed = 0, vibratoDepth = 0, vibratoSweep = 0;  // automatic vibrato
};

struct cPattern {
    int rows = 64;
    std::vector<cCell> cells;  // rows x channels, row by row

    bool operator==(const cPattern& o) const { return rows == o.rows && cells == o.cells; }
};

struct cModule {
    std::string name;
    int channels = 12;
    int speed = 6;                // ticks per row
    int tempo = 125;              // beats per minute as the trackers define it (a tick lasts 2.5 / tempo s)
    int mixVolume = 48;           // .it only: the whole mix's level, 0..128
    std::vector<int> channelPan;  // 0 (left) .. 64 (right) per channel
    std::vector<cInstrument> instruments;
    std::vector<cPattern> patterns;
    std::vector<int> orders;  // pattern numbers; playback returns to the first after the last
};

// The file bytes; both are deterministic functions of the module.
std::string WriteIt(const cModule& module);
std::string WriteXm(const cModule& module);

}  // namespace audio
