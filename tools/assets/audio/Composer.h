#pragma once
// The game's music, composed by rule: a chord progression per section, pads
// voiced close to the previous chord, bass lines on the roots, arpeggios and
// melodies built from short motifs over the chords, echoes on spare channels and
// drums from noise. Every piece is a seamless loop: its last bar leads back into
// its first, and notes ringing at the end carry on over the join.

#include "tools/assets/audio/Module.h"

#include <string>
#include <vector>

namespace audio {

enum class eFormat { it, xm };

struct cSongFile {
    std::string fileName;  // e.g. "intro.it"
    eFormat format;
    cModule module;
    std::string key;  // e.g. "D major", for the record
};

// All eight pieces, in a fixed order.
std::vector<std::string> SongNames();
cSongFile ComposeSong(const std::string& fileName);

// A piece's length in seconds, from its rows, speed and tempo.
double SongSeconds(const cModule& module);

}  // namespace audio
