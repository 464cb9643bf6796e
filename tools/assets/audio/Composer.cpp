/*
 * Composes the pieces listed in a table of styles as tracker modules. ComposeSong finds a style by
 * file name and gives it to a cComposer, which draws two themes from the style's seed and then
 * writes the song bar by bar into one grid of rows and channels. Bars must be written in order,
 * because the pad voicing and the melody's last degree carry over from one bar to the next. The
 * echoes are copied once the bars are done, and the grid is then cut into patterns, with equal
 * ones stored once.
 */
#include "tools/assets/audio/Composer.h"

#include "tools/assets/audio/Instruments.h"
#include "tools/assets/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace audio {

namespace {

// Semitones above the tonic for the seven degrees of a scale. NoteOf indexes these with 0 to 6, so
// a scale here needs exactly seven entries.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

constexpr int kRowsPerBar = 16;  // four beats of four rows
// A pattern holds four bars. Compose cuts the grid in steps of this size, so the bars of a style
// must add up to a multiple of four; the sections in Styles have four or eight bars.
constexpr int kRowsPerPattern = 64;

// The order matters: kPan is indexed by these values, and the three pad channels must stay next to
// each other because they are reached as chPad1 + k. kChannels must come last, as it gives the
// width of a grid row.
enum eChannel {
    chBass,
    chPad1,
    chPad2,
    chPad3,
    chArp,
    chArpEcho,
    chLead,
    chLeadEcho,
    chKick,
    chSnare,
    chHat,
    chExtra,
    kChannels
};

// Pans, 0 left .. 64 right: echoes sit opposite their source.
const int kPan[kChannels] = {32, 18, 32, 46, 22, 44, 34, 22, 32, 29, 40, 26};

// One stretch of bars sharing its arrangement. Chords are scale degrees, one per
// bar (0 is the tonic's triad).
struct cSection {
    // Must not be empty, since the section before reads the first chord to lead into it. In F
    // major, 0 4 5 3 stands for F major, C major, D minor and B flat major.
    std::vector<int> chords;
    int bass = 0;     // 0 none, 1 held roots, 2 gentle groove, 3 eighths
    int pad = 1;      // 0 none, 1 held chords, 2 struck again on each half bar
    int arp = 0;      // 0 none, 1 eighths up and down, 2 syncopated 3-3-2, 3 sparse
    // Taken modulo the number of themes, which is two.
    int melody = -1;  // theme number, or -1
    int drums = 0;    // 0 none, 1 light, 2 groove, 3 half-time, 4 four on the floor
    int extra = 0;    // 0 none, 1 bell sparkle, 2 crash at the start, 3 timpani on each bar
};

// Styles fills this by position, so a field added or moved here shifts the values in each of its
// lists. mixVolume stands last and has a default, so the lists can leave it out.
struct cStyle {
    const char* fileName;
    eFormat format;
    const char* title;
    const char* key;
    int tonic;  // pitch class, 0 = C
    const int* scale;
    int tempo;
    uint32_t seed;
    eTimbre bass, pad, arp, lead;
    // Base volumes: the parts add small offsets for accents and weaker notes, and Note clamps the
    // sum to 1 to 64.
    int leadVolume, arpVolume, padVolume, bassVolume, drumVolume;
    std::vector<cSection> sections;
    int mixVolume = 40;  // evens out the pieces' loudness (.it only)
};

// Rhythms of one bar: (first row, rows held).
struct cHit {
    // row + length may reach 16 but not pass it. At 16 the release falls on the first row of the
    // next bar, where a new note replaces it.
    int row, length;
};
// Hits need not fill the bar: the first rhythm ends at row 14, and Melody releases the note there.
const std::vector<std::vector<cHit>> kRhythms = {
    {{0, 4}, {4, 2}, {6, 2}, {8, 6}}, {{0, 6}, {6, 2}, {8, 4}, {12, 4}},         {{0, 2}, {2, 2}, {4, 4}, {8, 8}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 8}}, {{2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 4}}, {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
    {{0, 8}, {8, 4}, {12, 4}},
};
// MakeTheme draws from exactly three entries here, by a fixed number, so an entry added at the end
// would not be used until that number is changed too.
const std::vector<std::vector<cHit>> kCadences = {
    {{0, 12}},
    {{0, 4}, {4, 10}},
    {{0, 2}, {2, 2}, {4, 12}},
};

// A motif: a rhythm and the steps (in scale degrees) between its notes.
struct cMotif {
    std::vector<cHit> rhythm;
    // One entry fewer than the rhythm has notes, as the first note is placed by lead.
    std::vector<int> steps;
    int lead;  // where its first note lies from the previous note, in degrees
};

// A theme of eight bars: A B A C1 | A B2 A C2.
struct cTheme {
    cMotif a, b, b2, c1, c2;
};

// The direction is 1 for a line that tends upward, -1 for downward and 0 for no preference. The
// number and order of the random draws fix the tune: one draw more or less here changes everything
// drawn after it.
cMotif MakeMotif(cRandom& random, const std::vector<cHit>& rhythm, int direction)
{
    cMotif m;
    m.rhythm = rhythm;
    for (size_t i = 1; i < rhythm.size(); ++i) {
        // Of the 20 values, 11 give a step of one degree, 6 a step of two, 2 a step of three, and
        // the last one repeats the note.
        const int r = random.Below(20);
        int size = r < 11 ? 1 : r < 17 ? 2 : r < 19 ? 3 : 0;
        // Six times in ten the step goes in the wanted direction, otherwise against it.
        int sign = random.Below(10) < 6 ? direction : -direction;
        // With direction 0 the line above gives 0 either way, which would turn the whole motif
        // into one repeated note, so the sign is drawn again.
        if (direction == 0)
            sign = random.Below(2) ? 1 : -1;
        m.steps.push_back(size * sign);
    }
    const int leads[] = {-1, 0, 1, 2, -2};
    m.lead = leads[random.Below(5)];
    return m;
}

cTheme MakeTheme(cRandom& random)
{
    cTheme t;
    const int n = static_cast<int>(kRhythms.size());
    // Drawing b from one value fewer and moving it up past a gives two different rhythms without a
    // second try. With seven rhythms, a = 2 and b = 2 become 2 and 3.
    int ra = random.Below(n), rb = random.Below(n - 1);
    if (rb >= ra)
        ++rb;
    t.a = MakeMotif(random, kRhythms[static_cast<size_t>(ra)], 1);
    t.b = MakeMotif(random, kRhythms[static_cast<size_t>(rb)], 0);
    // B2 has the rhythm of B but new steps, with a tendency upward, so the second half answers the
    // first without copying it.
    t.b2 = MakeMotif(random, kRhythms[static_cast<size_t>(rb)], 1);
    t.c1 = MakeMotif(random, kCadences[static_cast<size_t>(random.Below(3))], -1);
    t.c2 = MakeMotif(random, kCadences[static_cast<size_t>(random.Below(3))], -1);
    return t;
}

// Rounds down for a positive b, where the division of C++ rounds toward zero. Degree -1 belongs to
// octave -1, and -8 to octave -2; plain division would give 0 and -1, and with them a negative
// index into the scale.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Holds the work on one song. Compose adds to the grid and the instrument list and clears neither,
// so an object is meant for a single call.
class cComposer {
public:
    explicit cComposer(const cStyle& s)
        : style(s)
        , random(s.seed)
    {
        // The themes are the one place where random numbers are used; everything after them
        // follows from the style.
        for (int i = 0; i < 2; ++i)
            themes.push_back(MakeTheme(random));
        for (const cSection& section : style.sections)
            bars += static_cast<int>(section.chords.size());
        rows = bars * kRowsPerBar;
        cells.assign(static_cast<size_t>(rows * kChannels), cCell());
    }

    cModule Compose();

private:
    // Turns a scale degree, which may be negative or beyond one octave, into a note number. In D
    // major degree 9 is octave 1, step 2: 48 + 2 + 4 + 12 = 66. Degree -1 is octave -1, step 6: 48
    // + 2 + 11 - 12 = 49.
    int NoteOf(int degree) const
    {
        const int octave = FloorDiv(degree, 7);
        return 48 + style.tonic + style.scale[degree - octave * 7] + 12 * octave;
    }
    // The chord tone (root, third or fifth of chord) nearest to degree.
    static int NearestChordTone(int degree, int chord)
    {
        int best = degree, distance = 100;
        // Chord tones lie at most three degrees apart, so this window holds at least one. The
        // search goes upward and replaces on a smaller distance alone, so the lower tone wins a
        // tie: for chord 0, degree 3 becomes 2, not 4.
        for (int d = degree - 4; d <= degree + 4; ++d) {
            int rel = ((d - chord) % 7 + 7) % 7;
            if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < distance) {
                best = d;
                distance = std::abs(d - degree);
            }
        }
        return best;
    }
    // A note moved by octaves into [low, low + 11].
    static int IntoRange(int note, int low)
    {
        while (note < low)
            note += 12;
        while (note >= low + 12)
            note -= 12;
        return note;
    }
    // Gives the number of the instrument for a timbre and makes the instrument on first use.
    // Numbers start at 1, one more than the index in the list, and follow the order in which the
    // parts first ask for them.
    int Instrument(eTimbre timbre)
    {
        auto found = instrumentOf.find(static_cast<int>(timbre));
        if (found != instrumentOf.end())
            return found->second;
        instruments.push_back(MakeInstrument(timbre));
        const int number = static_cast<int>(instruments.size());
        instrumentOf[static_cast<int>(timbre)] = number;
        return number;
    }
    // The row may lie outside the song on either side. With the 384 rows of a 24 bar song, row 386
    // is row 2.
    cCell& At(int channel, int row)
    {
        row = ((row % rows) + rows) % rows;  // echoes past the end sound at the start: the loop stays whole
        return cells[static_cast<size_t>(row * kChannels + channel)];
    }
    // Replaces whatever is in the cell, a release included, so where two parts of a bar meet in
    // one cell the later call wins.
    void Note(int channel, int row, int note, eTimbre timbre, int volume)
    {
        cCell& c = At(channel, row);
        c.note = std::clamp(note, kLowestNote, kHighestNote);
        c.instrument = Instrument(timbre);
        c.volume = std::clamp(volume, 1, 64);
    }
    // Gives way to a note already in the cell. As Note overwrites a release in turn, a note and a
    // release on the same row leave the note, in whichever order they are written.
    void Off(int channel, int row)
    {
        cCell& c = At(channel, row);
        if (c.note == kNoteNone)
            c.note = kNoteOff;
    }

    void Pads(const cSection& section, int barRow, int bar, int chord, bool strike);
    void Bass(const cSection& section, int barRow, int chord, int nextChord);
    void Arpeggio(const cSection& section, int barRow, int chord);
    void Melody(const cTheme& theme, int barRow, int barInSection, int sectionBars, int chord, bool last);
    void Drums(const cSection& section, int barRow, int bar, bool fill);
    void Extra(const cSection& section, int barRow, int barInSection, int chord);
    void Echo(int from, int to, int delay, int percent);

    // A reference, not a copy: the style must outlive the composer.
    const cStyle& style;
    cRandom random;
    std::vector<cTheme> themes;
    int bars = 0, rows = 0;
    std::vector<cCell> cells;
    std::vector<cInstrument> instruments;
    std::map<int, int> instrumentOf;
    // The notes last given to the pads, from low to high. The starting value is just a middle
    // position from which the first chord is measured.
    std::vector<int> voicing{60, 64, 67};
    // The degree on which the melody ended its last bar, and from which the next bar sets out,
    // across section borders too.
    int melodyDegree = 9;
};

// Without a strike, the chord of an earlier bar simply sounds on, as nothing is written at the
// start of the bar; a section with pad 2 still strikes again on row 8.
void cComposer::Pads(const cSection& section, int barRow, int bar, int chord, bool strike)
{
    if (section.pad == 0)
        return;
    if (strike) {
        // The close voicing nearest to the last one, in the pad's middle register.
        std::vector<int> best;
        int bestCost = 1 << 30;
        for (int inversion = 0; inversion < 3; ++inversion) {
            // Steps of seven degrees are whole octaves, so three inversions in five octaves give
            // 15 candidates.
            for (int shift = -14; shift <= 14; shift += 7) {
                std::vector<int> notes;
                for (int k = 0; k < 3; ++k) {
                    // Tones that wrap round past the fifth go up an octave. Inversion 1 of chord 0
                    // gives degrees 2, 4 and 7: third, fifth, and the root above them.
                    int d = chord + 2 * ((k + inversion) % 3) + ((k + inversion) >= 3 ? 7 : 0) + shift;
                    notes.push_back(NoteOf(d));
                }
                std::sort(notes.begin(), notes.end());
                if (notes.front() < 55 || notes.back() > 76)
                    continue;
                // The cost is the sum of the semitones the three voices move, so the pads glide
                // instead of jumping. In F major the first chord goes from 60 64 67 to 60 65 69 at
                // cost 3, against 9 for 57 60 65.
                int cost = 0;
                for (size_t k = 0; k < 3; ++k)
                    cost += std::abs(notes[k] - voicing[k]);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = notes;
                }
            }
        }
        // If no candidate fits the register, the last voicing is played again.
        if (!best.empty())
            voicing = best;
    }
    const int volume = style.padVolume;
    for (int k = 0; k < 3; ++k) {
        if (strike)
            Note(chPad1 + k, barRow, voicing[static_cast<size_t>(k)], style.pad, volume);
        if (section.pad == 2)
            Note(chPad1 + k, barRow + 8, voicing[static_cast<size_t>(k)], style.pad, volume - 6);
    }
    (void)bar;
}

void cComposer::Bass(const cSection& section, int barRow, int chord, int nextChord)
{
    const int root = IntoRange(NoteOf(chord), 40);
    int fifth = IntoRange(NoteOf(chord + 4), 40);
    // Puts the fifth above the root where that stays at or below 56. Root 48 with fifth 43 gets
    // 55; root 51 with fifth 46 keeps 46, because 58 would be too high.
    if (fifth < root)
        fifth += fifth + 12 <= 56 ? 12 : 0;
    const int v = style.bassVolume;
    const eTimbre t = style.bass;
    switch (section.bass) {
    case 1:
        Note(chBass, barRow, root, t, v);
        // Two rows of silence set off the next bar's root.
        Off(chBass, barRow + 14);
        break;
    case 2: {
        Note(chBass, barRow, root, t, v);
        Note(chBass, barRow + 6, root, t, v - 12);
        Note(chBass, barRow + 8, fifth, t, v - 6);
        const int next = IntoRange(NoteOf(nextChord), 40);
        if (next != root) {
            // A passing step into the next root.
            int step = next > root ? NoteOf(nextChord - 1) : NoteOf(nextChord + 1);
            Note(chBass, barRow + 14, IntoRange(step, next - 6), t, v - 10);
        } else {
            Note(chBass, barRow + 12, root, t, v - 10);
            Off(chBass, barRow + 15);
        }
        break;
    }
    case 3:
        for (int r = 0; r < kRowsPerBar; r += 2)
            Note(chBass, barRow + r, r == 12 ? fifth : root, t, r % 4 == 0 ? v : v - 10);
        break;
    default:
        break;
    }
}

// Writes broken chords: builds four rising tones (root, third, fifth and root above) and plays
// them in one of three patterns of rows and tone numbers.
void cComposer::Arpeggio(const cSection& section, int barRow, int chord)
{
    if (section.arp == 0)
        return;
    int tones[4];
    int first = IntoRange(NoteOf(chord), 58);
    tones[0] = first;
    for (int k = 1; k < 4; ++k) {
        const int offsets[] = {0, 2, 4, 7};
        int n = NoteOf(chord + offsets[k]);
        // These two loops pick the lowest octave of the tone that still lies above the tone before
        // it, so the four rise within a small space. F major gives 65, 69, 72 and 77.
        while (n <= tones[k - 1])
            n += 12;
        while (n - 12 > tones[k - 1])
            n -= 12;
        tones[k] = n;
    }
    struct cStep {
        int row, tone;
    };
    static const std::vector<cStep> kEighths = {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 1}, {10, 2}, {12, 3}, {14, 2}};
    static const std::vector<cStep> kBroken = {{0, 0}, {3, 2}, {6, 1}, {8, 3}, {11, 2}, {14, 1}};
    static const std::vector<cStep> kSparse = {{0, 0}, {6, 2}, {10, 3}};
    const std::vector<cStep>& steps = section.arp == 1 ? kEighths : section.arp == 2 ? kBroken : kSparse;
    for (const cStep& s : steps)
        Note(chArp, barRow + s.row, tones[s.tone], style.arp, style.arpVolume + (s.row == 0 ? 4 : 0));
}

void cComposer::Melody(const cTheme& theme, int barRow, int barInSection, int sectionBars, int chord, bool last)
{
    // Sections of eight bars or more run through the whole theme; shorter ones take A B A and go
    // straight to the closing C2.
    const cMotif* plan8[] = {&theme.a, &theme.b, &theme.a, &theme.c1, &theme.a, &theme.b2, &theme.a, &theme.c2};
    const cMotif* plan4[] = {&theme.a, &theme.b, &theme.a, &theme.c2};
    const cMotif& m = sectionBars >= 8 ? *plan8[barInSection % 8] : *plan4[barInSection % 4];
    // Compares addresses, not contents, so m must refer to the theme's own motifs and not to a
    // copy.
    const bool cadence = &m == &theme.c1 || &m == &theme.c2;

    // The melody keeps to the degrees between about D-5 and G-6.
    int low = 0, high = 0;
    // Finds the limits in degrees of the current key. In D major, degree 7 is note 62 and degree
    // 17 is note 79, so the melody stays within 7 to 17.
    while (NoteOf(low) < 62)
        ++low;
    high = low;
    while (NoteOf(high + 1) <= 79)
        ++high;

    int d = NearestChordTone(melodyDegree + m.lead, chord);
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        const cHit& hit = m.rhythm[i];
        if (i > 0)
            d += m.steps[i - 1];
        // Notes on the first and third beat, and long ones, are pulled onto a chord tone; short
        // notes between them may pass through other degrees. The next step counts from the
        // corrected note.
        const bool strong = hit.row == 0 || hit.row == 8 || hit.length >= 6;
        if (strong)
            d = NearestChordTone(d, chord);
        // Turns back two degrees inside the limit. A chord tone lies within one degree of that
        // point, so the result is in range.
        if (d > high)
            d = NearestChordTone(high - 2, chord);
        if (d < low)
            d = NearestChordTone(low + 2, chord);
        // C2 comes to rest each time, while C1, halfway through an eight bar theme, stays open
        // unless it closes the section. Seven neighbouring degrees hold exactly one root; if it
        // lies out of range, the note stays as it is.
        if (cadence && i + 1 == m.rhythm.size() && (last || &m == &theme.c2)) {
            // Phrase ends rest on the chord's root.
            int r = d;
            for (int k = d - 3; k <= d + 3; ++k)
                if (((k - chord) % 7 + 7) % 7 == 0 && k >= low && k <= high)
                    r = k;
            d = r;
        }
        int volume = style.leadVolume - (strong ? 0 : 5) + (hit.length >= 8 ? 2 : 0);
        Note(chLead, barRow + hit.row, NoteOf(d), style.lead, volume);
        const int end = hit.row + hit.length;
        // A note that begins where this one ends cuts it off by itself, so a release is needed
        // only before a gap or at the end of the bar's motif.
        const bool followed = i + 1 < m.rhythm.size() && m.rhythm[i + 1].row == end;
        if (!followed)
            Off(chLead, barRow + end);
    }
    melodyDegree = d;
}

void cComposer::Drums(const cSection& section, int barRow, int bar, bool fill)
{
    const int v = style.drumVolume;
    const int level = section.drums;
    if (level == 0)
        return;
    // The helpers take a row within the bar and an offset to the style's drum volume, with snare
    // and hat set below the kick.
    auto kick = [&](int r, int dv) { Note(chKick, barRow + r, 60, eTimbre::kick, v + dv); };
    auto snare = [&](int r, int dv) { Note(chSnare, barRow + r, 60, eTimbre::snare, v - 6 + dv); };
    auto hat = [&](int r, int dv) { Note(chHat, barRow + r, 60, eTimbre::hat, v - 16 + dv); };
    switch (level) {
    case 1:
        kick(0, -6);
        for (int r = 2; r < 16; r += 4)
            Note(chHat, barRow + r, 60, eTimbre::shaker, v - 12 + (r == 2 || r == 10 ? 3 : 0));
        break;
    case 2:
        kick(0, 0);
        kick(8, -4);
        if (bar % 2 == 1)
            kick(10, -10);
        snare(4, 0);
        snare(12, 0);
        for (int r = 0; r < 16; r += 2)
            hat(r, r % 4 == 2 ? 4 : -4);
        // Must come after the loop above: it shares the hat channel and replaces the closed hat on
        // row 14. bar counts from the start of the song, so this falls on every fourth bar of the
        // song, not of the section.
        if (bar % 4 == 3 && !fill)
            Note(chHat, barRow + 14, 60, eTimbre::openHat, v - 18);
        break;
    case 3:
        kick(0, -2);
        kick(10, -8);
        snare(8, -2);
        for (int r = 0; r < 16; r += 2)
            hat(r, r % 4 == 2 ? 2 : -6);
        break;
    case 4:
        for (int r = 0; r < 16; r += 4)
            kick(r, r == 0 ? 0 : -4);
        snare(4, 0);
        snare(12, 0);
        for (int r = 2; r < 16; r += 4)
            Note(chHat, barRow + r, 60, eTimbre::openHat, v - 20);
        break;
    default:
        break;
    }
    // Written after the pattern, so that it replaces the snare on row 12. The four strokes swell
    // with offsets -10, -7, -4 and -1. Light drums get no fill.
    if (fill && level >= 2) {
        for (int r = 12; r < 16; ++r)
            snare(r, -10 + 3 * (r - 12));
    }
}

// The bells stay within 79 to 90, above the melody's limits or at their top, and the timpani
// within 36 to 47. The crash has no pitch to choose and uses a fixed note.
void cComposer::Extra(const cSection& section, int barRow, int barInSection, int chord)
{
    switch (section.extra) {
    case 1: {
        // A few high bell tones on chord notes, every other bar.
        if (barInSection % 2 == 0) {
            Note(chExtra, barRow, IntoRange(NoteOf(chord + 4), 79), eTimbre::bell, 34);
            Note(chExtra, barRow + 10, IntoRange(NoteOf(chord + 2), 79), eTimbre::bell, 26);
        }
        break;
    }
    case 2:
        if (barInSection == 0)
            Note(chExtra, barRow, 60, eTimbre::crash, 30);
        break;
    case 3:
        Note(chExtra, barRow, IntoRange(NoteOf(chord), 36), eTimbre::timpani, 44);
        if (barInSection % 2 == 1)
            Note(chExtra, barRow + 12, IntoRange(NoteOf(chord + 4), 36), eTimbre::timpani, 30);
        break;
    default:
        break;
    }
}

// Copies one channel into another, later and softer: the echo of a delay line.
void cComposer::Echo(int from, int to, int delay, int percent)
{
    // Runs over the finished channel, so it must come after the last bar. The two channels must
    // differ, or the echo would be echoed again.
    for (int row = 0; row < rows; ++row) {
        const cCell source = cells[static_cast<size_t>(row * kChannels + from)];
        if (source.note == kNoteNone)
            continue;
        cCell& target = At(to, row + delay);
        // Releases are delayed too, so that an echo ends when its note does, but they give way to
        // an echoed note already in the cell.
        if (source.note == kNoteOff) {
            if (target.note == kNoteNone)
                target.note = kNoteOff;
            continue;
        }
        target = source;
        // The division rounds down, so a lead note at 46 with 40 percent echoes at 18; the lower
        // limit keeps a very soft note from dropping to 0.
        target.volume = std::max(1, source.volume * percent / 100);
    }
}

cModule cComposer::Compose()
{
    int bar = 0;
    // A value that no chord has, so the first bar counts as a change of chord.
    int previousChord = -100;
    for (size_t s = 0; s < style.sections.size(); ++s) {
        const cSection& section = style.sections[s];
        // After the last section comes the first again: the song loops, so its last bass note and
        // its closing fill lead back to the beginning.
        const cSection& following = style.sections[(s + 1) % style.sections.size()];
        const int count = static_cast<int>(section.chords.size());
        const bool padStarts = s == 0 || style.sections[s - 1].pad == 0 || style.sections[s - 1].pad != section.pad;
        for (int b = 0; b < count; ++b, ++bar) {
            const int barRow = bar * kRowsPerBar;
            const int chord = section.chords[static_cast<size_t>(b)];
            const int next = b + 1 < count ? section.chords[static_cast<size_t>(b + 1)] : following.chords.front();
            // A chord that stays the same over a bar line is held, not struck again, unless the
            // pad enters here or changes its manner.
            const bool strike = chord != previousChord || (b == 0 && padStarts) || bar == 0;
            Pads(section, barRow, bar, chord, strike);
            if (b == 0 && s > 0) {
                // A part that the new section leaves out is released.
                const cSection& before = style.sections[s - 1];
                if (section.pad == 0 && before.pad != 0)
                    for (int k = 0; k < 3; ++k)
                        Off(chPad1 + k, barRow);
                if (section.bass == 0 && before.bass != 0)
                    Off(chBass, barRow);
            }
            Bass(section, barRow, chord, next);
            Arpeggio(section, barRow, chord);
            if (section.melody >= 0)
                Melody(themes[static_cast<size_t>(section.melody) % themes.size()], barRow, b, count, chord,
                       b + 1 == count);
            // A fill announces a section with a full drum part. Short sections go without, except
            // the last, which leads into the loop.
            const bool fill = b + 1 == count && following.drums >= 2 && (count >= 8 || s + 1 == style.sections.size());
            Drums(section, barRow, bar, fill);
            Extra(section, barRow, b, chord);
            previousChord = chord;
        }
    }
    Echo(chArp, chArpEcho, 3, 45);
    Echo(chLead, chLeadEcho, 3, 40);

    cModule m;
    m.name = style.title;
    m.channels = kChannels;
    m.speed = 6;
    m.tempo = style.tempo;
    m.mixVolume = style.mixVolume;
    m.channelPan.assign(kPan, kPan + kChannels);
    // Copied after the last bar, when the list is complete; the instrument numbers in the cells
    // refer to this order.
    m.instruments = instruments;
    // Cut into patterns; identical ones are stored once.
    for (int start = 0; start < rows; start += kRowsPerPattern) {
        cPattern p;
        p.rows = kRowsPerPattern;
        p.cells.assign(cells.begin() + start * kChannels, cells.begin() + (start + kRowsPerPattern) * kChannels);
        // The order list holds one index per stretch of four bars, so a repeated stretch costs an
        // entry there and no second pattern.
        auto same = std::find(m.patterns.begin(), m.patterns.end(), p);
        if (same == m.patterns.end()) {
            m.orders.push_back(static_cast<int>(m.patterns.size()));
            m.patterns.push_back(p);
        } else {
            m.orders.push_back(static_cast<int>(same - m.patterns.begin()));
        }
    }
    return m;
}

// Builds the table anew on each call. The numbers after a section's chords are bass, pad, arp,
// melody, drums and extra: the intro's first section, 0 1 3 -1 0 1, has no bass, held pads, a
// sparse arpeggio, no melody, no drums and bells.
std::vector<cStyle> Styles()
{
    using T = eTimbre;
    std::vector<cStyle> s;
    // The intro: calm, rising from a bare pad to a full arrangement and back.
    s.push_back({"intro.it",
                 eFormat::it,
                 "Torvane - intro",
                 "D major",
                 2,
                 kMajor,
                 80,
                 11,
                 T::bass,
                 T::warmPad,
                 T::piano,
                 T::flute,
                 46,
                 28,
                 20,
                 26,
                 44,
                 {{{0, 2, 3, 4}, 0, 1, 3, -1, 0, 1},
                  {{0, 2, 3, 4}, 1, 1, 3, -1, 0, 1},
                  {{0, 2, 3, 4, 5, 3, 1, 4}, 1, 1, 1, 0, 0, 0},
                  {{5, 3, 0, 4}, 2, 1, 1, 1, 3, 0},
                  {{3, 0, 1, 4}, 1, 1, 3, -1, 0, 1}}});
    // Applies to the style just added, so a line like this must stay directly after its own entry.
    s.back().mixVolume = 48;
    // The menus: light and inviting.
    s.push_back({"menu.xm",
                 eFormat::xm,
                 "Torvane - menu",
                 "F major",
                 5,
                 kMajor,
                 108,
                 23,
                 T::pluckBass,
                 T::warmPad,
                 T::pluck,
                 T::marimba,
                 64,
                 40,
                 24,
                 38,
                 52,
                 {{{0, 4, 5, 3}, 2, 1, 1, -1, 0, 0},
                  {{0, 4, 5, 3, 0, 4, 5, 3}, 2, 1, 1, 0, 1, 0},
                  {{3, 4, 2, 5, 1, 4, 0, 0}, 2, 1, 2, 1, 2, 1},
                  {{0, 4, 5, 3, 0, 4, 5, 3}, 2, 1, 1, 0, 2, 0},
                  {{3, 4, 3, 4}, 1, 1, 1, -1, 1, 0}}});
    // Play, first mood: A minor, contemplative.
    s.push_back({"0.it",
                 eFormat::it,
                 "Torvane - play 1",
                 "A minor",
                 9,
                 kMinor,
                 90,
                 37,
                 T::bass,
                 T::stringPad,
                 T::piano,
                 T::square,
                 48,
                 30,
                 18,
                 26,
                 42,
                 {{{0, 5, 2, 6}, 0, 1, 3, -1, 0, 0},
                  {{0, 5, 2, 6, 0, 5, 2, 6}, 1, 1, 1, 0, 0, 0},
                  {{3, 5, 0, 6, 3, 5, 6, 6}, 2, 1, 1, 1, 3, 0},
                  {{0, 5, 2, 6}, 0, 1, 3, -1, 0, 1},
                  {{0, 5, 2, 6, 0, 5, 2, 6}, 2, 1, 1, 0, 2, 0},
                  {{3, 5, 6, 6}, 1, 1, 3, -1, 0, 0}}});
    // Play, second mood: E-flat major, warm and easy.
    s.push_back({"1.it",
                 eFormat::it,
                 "Torvane - play 2",
                 "E-flat major",
                 3,
                 kMajor,
                 100,
                 41,
                 T::pluckBass,
                 T::warmPad,
                 T::marimba,
                 T::flute,
                 48,
                 36,
                 18,
                 34,
                 42,
                 {{{0, 3, 5, 4}, 0, 1, 2, -1, 0, 0},
                  {{0, 3, 5, 4, 0, 3, 5, 4}, 2, 1, 2, 0, 1, 0},
                  {{1, 4, 2, 5, 3, 4, 0, 0}, 2, 1, 2, 1, 2, 0},
                  {{5, 3, 0, 4}, 0, 1, 3, -1, 0, 1},
                  {{0, 3, 5, 4, 0, 3, 5, 4}, 2, 1, 2, 0, 2, 1},
                  {{1, 4, 3, 4}, 1, 1, 2, -1, 1, 0},
                  {{3, 4, 0, 4}, 1, 1, 3, -1, 0, 0}}});
    s.back().mixVolume = 50;
    // Play, third mood: D dorian, a little mysterious, with a slow groove.
    s.push_back({"2.it",
                 eFormat::it,
                 "Torvane - play 3",
                 "D dorian",
                 2,
                 kDorian,
                 96,
                 53,
                 T::bass,
                 T::stringPad,
                 T::pluck,
                 T::piano,
                 60,
                 34,
                 18,
                 26,
                 42,
                 {{{0, 3, 0, 3}, 1, 1, 1, -1, 0, 0},
                  {{0, 3, 0, 3, 2, 6, 3, 0}, 2, 1, 1, 0, 3, 0},
                  {{0, 3, 0, 3, 2, 6, 3, 3}, 2, 1, 1, 1, 2, 0},
                  {{4, 2, 6, 3}, 0, 1, 3, -1, 0, 1},
                  {{0, 3, 0, 3, 2, 6, 3, 0}, 2, 1, 1, 0, 2, 0},
                  {{2, 6, 3, 3}, 1, 1, 1, -1, 1, 0},
                  {{0, 3, 0, 3}, 1, 1, 3, -1, 0, 0}}});
    s.back().mixVolume = 54;
    // Play, fourth mood: G major, bright but gentle.
    s.push_back({"3.it",
                 eFormat::it,
                 "Torvane - play 4",
                 "G major",
                 7,
                 kMajor,
                 112,
                 67,
                 T::pluckBass,
                 T::warmPad,
                 T::piano,
                 T::square,
                 46,
                 28,
                 18,
                 32,
                 44,
                 {{{0, 2, 5, 3}, 2, 1, 1, -1, 0, 0},
                  {{0, 2, 5, 3, 0, 2, 5, 3}, 2, 1, 1, 0, 1, 0},
                  {{1, 4, 0, 5, 1, 4, 3, 4}, 2, 1, 2, 1, 2, 1},
                  {{3, 0, 3, 4}, 0, 1, 2, -1, 0, 1},
                  {{0, 2, 5, 3, 0, 2, 5, 3}, 2, 1, 1, 0, 2, 0},
                  {{1, 4, 0, 5, 3, 4, 0, 0}, 2, 1, 2, 1, 2, 0},
                  {{3, 4, 3, 4}, 1, 1, 1, -1, 1, 0}}});
    s.back().mixVolume = 44;
    // Victory: a fanfare with timpani.
    s.push_back({"victoire0.xm",
                 eFormat::xm,
                 "Torvane - victoire",
                 "C major",
                 0,
                 kMajor,
                 125,
                 79,
                 T::bass,
                 T::stringPad,
                 T::pluck,
                 T::brass,
                 44,
                 28,
                 18,
                 28,
                 46,
                 {{{0, 3, 4, 0}, 1, 1, 0, 0, 4, 3},
                  {{0, 5, 3, 4, 0, 5, 3, 4}, 3, 1, 1, 0, 2, 2},
                  {{3, 4, 2, 5, 1, 4, 0, 0}, 3, 1, 1, 1, 2, 0}}});
    // Victory: festive bells.
    s.push_back({"victoire1.xm",
                 eFormat::xm,
                 "Torvane - victoire 2",
                 "B-flat major",
                 10,
                 kMajor,
                 118,
                 83,
                 T::pluckBass,
                 T::warmPad,
                 T::bell,
                 T::square,
                 42,
                 24,
                 18,
                 32,
                 46,
                 {{{0, 4, 5, 3}, 2, 1, 2, -1, 1, 2},
                  {{0, 4, 5, 3, 0, 4, 5, 3}, 2, 1, 2, 0, 2, 0},
                  {{3, 4, 0, 5, 3, 4, 0, 0}, 3, 1, 1, 1, 4, 2}}});
    return s;
}

}  // namespace

// Gives the names in table order; these are the names that ComposeSong accepts.
std::vector<std::string> SongNames()
{
    std::vector<std::string> names;
    for (const cStyle& s : Styles())
        names.push_back(s.fileName);
    return names;
}

// The name must match exactly, extension included. An unknown name is not an error here: it
// returns a default module under that name, with an empty key.
cSongFile ComposeSong(const std::string& fileName)
{
    for (const cStyle& s : Styles()) {
        if (fileName != s.fileName)
            continue;
        // The composer keeps a reference to s, which lives in the list that the loop holds until
        // it ends; the module returned does not depend on either.
        cComposer composer(s);
        cModule module = composer.Compose();
        if (s.format == eFormat::xm) {
            // In this format a new note cuts the one before on its channel, so a
            // pad starting from silence would dip at every chord change: its
            // attack starts part way up instead.
            for (cInstrument& ins : module.instruments)
                if (ins.newNoteAction == 3 && !ins.envelope.empty())
                    ins.envelope.front().value = 36;
        }
        return {s.fileName, s.format, module, s.key};
    }
    return {fileName, eFormat::it, cModule(), ""};
}

// A row lasts speed ticks and a tick lasts 2.5 / tempo seconds. Rows are summed over the orders,
// so a pattern played twice counts twice. The intro has 384 rows at speed 6 and tempo 80: 384 * 6
// * 2.5 / 80 = 72 seconds.
double SongSeconds(const cModule& module)
{
    int rows = 0;
    for (int o : module.orders)
        rows += module.patterns[static_cast<size_t>(o)].rows;
    return rows * module.speed * 2.5 / module.tempo;
}

}  // namespace audio
