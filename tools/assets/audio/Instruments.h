#pragma once
// The synthesised instruments the composer writes into its modules. Each is one
// sample (a seamless loop of whole cycles for sustained tones, or a one-shot for
// struck and plucked tones and drums) with a volume envelope.

#include "tools/assets/audio/Module.h"

namespace audio {

enum class eTimbre {
    warmPad,    // soft detuned pad, slow attack
    stringPad,  // brighter detuned ensemble
    flute,      // soft lead, a few harmonics and vibrato
    square,     // hollow odd-harmonic lead, gentle
    brass,      // bright ensemble for fanfares
    bass,       // round sine bass with a little second harmonic
    pluckBass,  // plucked bass
    pluck,      // plucked string
    piano,      // electric piano (two-operator FM)
    bell,       // glassy bell
    marimba,    // wooden mallet
    kick,
    snare,
    hat,
    openHat,
    shaker,
    crash,
    timpani,
};

cInstrument MakeInstrument(eTimbre timbre);

}  // namespace audio
