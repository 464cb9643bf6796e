/*
 * Builds both module formats in memory by appending little-endian fields to a cBytes buffer, whose
 * bytes each writer returns as a string. WriteIt stores absolute offsets to its blocks near the
 * front, so it reserves zeroed tables and patches each offset when the block is placed. WriteXm
 * needs no patching, because a reader walks that file from block to block by the sizes stored in
 * it. PackItPattern and PackXmPattern pack the cells, with effects translated by ItEffect and
 * XmEffect. The order of the appends is the file layout, so moving or dropping one shifts the
 * fields behind it.
 */
#include "tools/assets/audio/Module.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// Little-endian byte building.
class cBytes {
public:
    // Keeps the low eight bits, which stores a negative number in two's complement: -24 becomes
    // 0xE8. The wider writers and the signed .xm fields rely on this.
    void U8(int v) { data.push_back(static_cast<char>(v & 0xFF)); }
    void U16(int v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
    // Text cut or padded to size bytes.
    void Text(const std::string& s, size_t size, char pad)
    {
        // No terminator is added. A field that needs a closing zero gets one because its caller
        // cuts the text to one byte less than size, as with 25 of 26 for the .it names.
        for (size_t i = 0; i < size; ++i)
            data.push_back(i < s.size() ? s[i] : pad);
    }
    void Zeros(size_t n) { data.append(n, '\0'); }
    // Overwrites bytes that are already in the buffer and never grows it, so the four bytes at
    // this position must have been appended first.
    void Put32At(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void Put16At(size_t at, int v)
    {
        data[at] = static_cast<char>(v & 0xFF);
        data[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    size_t Size() const { return data.size(); }

    std::string data;
};

int Clamp(int v, int low, int high)
{
    return std::max(low, std::min(high, v));
}

const char kTrackerName[] = "Torvane generator";

// --- Impulse Tracker ---------------------------------------------------------

int ItEffect(eEffect e, int parameter, int& command)
{
    // Commands are numbered by their letter, A = 1, S = 19, T = 20. The number goes out through
    // command and the parameter is returned. S keeps its subcommand in the high four bits, which
    // leaves 0..15 for the ticks: a delay of 3 gives 0xD3.
    switch (e) {
    case eEffect::speed:
        command = 1;
        return Clamp(parameter, 1, 255);  // Axx
    case eEffect::tempo:
        command = 20;
        return Clamp(parameter, 32, 255);  // Txx
    case eEffect::noteCut:
        command = 19;
        return 0xC0 | Clamp(parameter, 0, 15);  // SCx
    case eEffect::noteDelay:
        command = 19;
        return 0xD0 | Clamp(parameter, 0, 15);  // SDx
    case eEffect::none:
        break;
    }
    command = 0;
    return 0;
}

// Only cells with content are stored, each naming its channel, and a zero byte closes each row.
// The cells vector must hold rows x channels entries, since it is indexed without a check.
std::string PackItPattern(const cModule& m, const cPattern& p)
{
    cBytes b;
    for (int row = 0; row < p.rows; ++row) {
        for (int ch = 0; ch < m.channels; ++ch) {
            const cCell& c = p.cells[static_cast<size_t>(row * m.channels + ch)];
            if (c.IsEmpty())
                continue;
            // The mask tells the reader which fields follow, and they must be written in the order
            // of its bits: note, instrument, volume, then command with parameter.
            int mask = 0;
            if (c.note != kNoteNone)
                mask |= 0x01;
            if (c.instrument > 0)
                mask |= 0x02;
            if (c.volume >= 0)
                mask |= 0x04;
            if (c.effect != eEffect::none)
                mask |= 0x08;
            // Channels count from 1 because a zero byte here means the end of the row. Bit 7
            // announces that a mask byte follows; it is set for every cell, so the reader never
            // has to reuse a channel's earlier mask.
            b.U8((ch + 1) | 0x80);
            b.U8(mask);
            if (mask & 0x01)
                b.U8(c.note == kNoteOff ? 255 : Clamp(c.note, 0, 119));
            if (mask & 0x02)
                b.U8(c.instrument);
            if (mask & 0x04)
                b.U8(Clamp(c.volume, 0, 64));
            if (mask & 0x08) {
                int command = 0;
                int parameter = ItEffect(c.effect, c.parameter, command);
                b.U8(command);
                b.U8(parameter);
            }
        }
        b.U8(0);  // end of row, also for empty rows
    }
    return b.data;
}

// Writes a fixed 82 bytes: 6 of header, 25 slots of 3 bytes and 1 of padding. Unused slots are
// zeroed so that what follows the envelope stays at its place.
void ItEnvelope(cBytes& b, const cInstrument& ins)
{
    const size_t n = std::min<size_t>(ins.envelope.size(), 25);
    int flags = n > 0 ? 0x01 : 0;
    if (n > 0 && ins.sustainPoint >= 0)
        flags |= 0x04;
    b.U8(flags);
    b.U8(static_cast<int>(n));
    b.U8(0);  // loop begin, end
    b.U8(0);
    // The sustain is a loop whose start and end are the same point, which holds the envelope there
    // until the key is released. Without a sustain point both are 0 and flag 0x04 stays clear, so
    // they have no effect.
    int sustain = ins.sustainPoint >= 0 ? ins.sustainPoint : 0;
    b.U8(sustain);
    b.U8(sustain);
    for (size_t i = 0; i < 25; ++i) {
        if (i < n) {
            b.U8(Clamp(ins.envelope[i].value, 0, 64));
            b.U16(ins.envelope[i].tick);
        } else {
            b.Zeros(3);
        }
    }
    b.U8(0);
}

// Same size as what ItEnvelope writes, but with the enabled flag clear.
void EmptyItEnvelope(cBytes& b)
{
    b.Zeros(6 + 75 + 1);
}

}  // namespace

// The channelPan vector needs at least one entry per channel, and each pattern number in orders
// must stay below 255, the byte that closes the order list.
std::string WriteIt(const cModule& m)
{
    const int ordNum = static_cast<int>(m.orders.size()) + 1;  // with the closing 255
    const int insNum = static_cast<int>(m.instruments.size());
    const int patNum = static_cast<int>(m.patterns.size());
    cBytes b;
    b.Text("IMPM", 4, '\0');
    b.Text(m.name.substr(0, 25), 26, '\0');
    b.U8(4);  // row highlights
    b.U8(16);
    b.U16(ordNum);
    b.U16(insNum);
    b.U16(insNum);  // one sample per instrument
    b.U16(patNum);
    b.U16(0x0214);  // made with / compatible with
    b.U16(0x0214);
    b.U16(0x01 | 0x04 | 0x08);  // stereo, instruments, linear slides
    b.U16(0);
    b.U8(128);                         // global volume
    b.U8(Clamp(m.mixVolume, 1, 128));  // mix volume
    b.U8(m.speed);
    b.U8(m.tempo);
    b.U8(128);  // pan separation
    b.U8(0);
    b.U16(0);  // message
    b.U32(0);
    b.U32(0);
    // The header always has 64 channel slots; adding 128 to the pan marks a slot as disabled.
    for (int ch = 0; ch < 64; ++ch)
        b.U8(ch < m.channels ? Clamp(m.channelPan[static_cast<size_t>(ch)], 0, 64) : 32 + 128);
    for (int ch = 0; ch < 64; ++ch)
        b.U8(64);
    for (int o : m.orders)
        b.U8(o);
    b.U8(255);

    // Offset tables, filled in as the blocks are placed.
    const size_t insTable = b.Size();
    b.Zeros(static_cast<size_t>(insNum) * 4);
    const size_t smpTable = b.Size();
    b.Zeros(static_cast<size_t>(insNum) * 4);
    const size_t patTable = b.Size();
    b.Zeros(static_cast<size_t>(patNum) * 4);

    for (int i = 0; i < insNum; ++i) {
        const cInstrument& ins = m.instruments[static_cast<size_t>(i)];
        // Offsets count from the start of the file, which is also the start of the buffer, so the
        // current size is the address of the block about to be appended.
        b.Put32At(insTable + static_cast<size_t>(i) * 4, static_cast<uint32_t>(b.Size()));
        const size_t start = b.Size();
        b.Text("IMPI", 4, '\0');
        b.Zeros(12);
        b.U8(0);
        b.U8(ins.newNoteAction);
        b.U8(0);  // duplicate check type, action
        b.U8(0);
        // The integer division drops the remainder: the default 256 becomes 8, and anything below
        // 32 becomes 0.
        b.U16(Clamp(ins.fadeout / 32, 0, 256));  // .it fadeout units are 32 times coarser
        b.U8(0);                                 // pitch-pan separation, centre
        b.U8(60);
        b.U8(128);        // instrument global volume
        b.U8(32 | 0x80);  // default pan not used: the channel's pan holds
        b.U8(0);          // random volume, pan
        b.U8(0);
        b.U16(0x0214);
        b.U8(1);  // number of samples
        b.U8(0);
        b.Text(ins.name.substr(0, 25), 26, '\0');
        b.U8(0);  // filter cutoff, resonance: off
        b.U8(0);
        b.U8(0);     // MIDI channel
        b.U8(0xFF);  // MIDI program
        b.U16(0xFFFF);
        // The keyboard table maps each of the 120 notes to itself and to this instrument's own
        // sample. Sample numbers are 1-based, hence i + 1.
        for (int note = 0; note < 120; ++note) {
            b.U8(note);
            b.U8(i + 1);
        }
        ItEnvelope(b, ins);
        EmptyItEnvelope(b);  // panning
        EmptyItEnvelope(b);  // pitch
        b.Zeros(4);
        (void)start;
    }

    std::vector<size_t> sampleHeaders;
    for (int i = 0; i < insNum; ++i) {
        const cInstrument& ins = m.instruments[static_cast<size_t>(i)];
        b.Put32At(smpTable + static_cast<size_t>(i) * 4, static_cast<uint32_t>(b.Size()));
        // Remembered so that the last loop can fill in the data offset once the position of the
        // sample data is known.
        sampleHeaders.push_back(b.Size());
        b.Text("IMPS", 4, '\0');
        b.Zeros(13);
        b.U8(64);                 // sample global volume
        int flags = 0x01 | 0x02;  // data present, 16-bit
        if (ins.loop)
            flags |= 0x10;
        b.U8(flags);
        b.U8(Clamp(ins.volume, 0, 64));
        b.Text(ins.name.substr(0, 25), 26, '\0');
        b.U8(0x01);  // signed samples
        b.U8(32);    // default pan, not used (bit 7 clear)
        // Length and loop points are in frames here, and the loop end is exclusive, as in
        // cInstrument; the .xm writer needs bytes and a loop length instead.
        b.U32(static_cast<uint32_t>(ins.pcm.size()));
        b.U32(static_cast<uint32_t>(ins.loop ? ins.loopStart : 0));
        b.U32(static_cast<uint32_t>(ins.loop ? ins.loopEnd : 0));
        b.U32(static_cast<uint32_t>(std::lround(ins.c5Speed)));
        b.U32(0);  // sustain loop
        b.U32(0);
        b.U32(0);  // data offset, filled below
        b.U8(ins.vibratoSpeed);
        b.U8(ins.vibratoDepth);
        b.U8(ins.vibratoSweep);
        b.U8(0);  // sine
    }

    for (int p = 0; p < patNum; ++p) {
        const cPattern& pattern = m.patterns[static_cast<size_t>(p)];
        b.Put32At(patTable + static_cast<size_t>(p) * 4, static_cast<uint32_t>(b.Size()));
        std::string packed = PackItPattern(m, pattern);
        // The stored length covers the packed rows without this 8-byte header and has 16 bits, so
        // a packed pattern must stay below 65536 bytes.
        b.U16(static_cast<int>(packed.size()));
        b.U16(pattern.rows);
        b.U32(0);
        b.data += packed;
    }

    // Sample data last; nothing may follow it.
    for (int i = 0; i < insNum; ++i) {
        const cInstrument& ins = m.instruments[static_cast<size_t>(i)];
        // 0x48 is where the data offset lies in a sample header: 48 bytes up to the length, then
        // six 32-bit fields.
        b.Put32At(sampleHeaders[static_cast<size_t>(i)] + 0x48, static_cast<uint32_t>(b.Size()));
        for (int16_t s : ins.pcm)
            b.U16(s);
    }
    return b.data;
}

// --- FastTracker 2 -----------------------------------------------------------

namespace {

void XmEffect(eEffect e, int parameter, int& command, int& value)
{
    // Speed and tempo share command 0x0F, and the value alone tells them apart: below 32 it is a
    // speed, from 32 on a tempo. The clamps keep each on its own side, so a speed of 40 becomes 31
    // here while the .it file keeps 40.
    switch (e) {
    case eEffect::speed:
        command = 0x0F;
        value = Clamp(parameter, 1, 31);
        return;
    case eEffect::tempo:
        command = 0x0F;
        value = Clamp(parameter, 32, 255);
        return;
    case eEffect::noteCut:
        command = 0x0E;
        value = 0xC0 | Clamp(parameter, 0, 15);
        return;
    case eEffect::noteDelay:
        command = 0x0E;
        value = 0xD0 | Clamp(parameter, 0, 15);
        return;
    case eEffect::none:
        break;
    }
    command = 0;
    value = 0;
}

// Unlike the .it packing there is no channel number and no end-of-row mark: position alone
// identifies a cell, so even an empty one must be written, as the single byte 0x80.
std::string PackXmPattern(const cModule& m, const cPattern& p, std::vector<bool>& panSent)
{
    cBytes b;
    for (int row = 0; row < p.rows; ++row) {
        for (int ch = 0; ch < m.channels; ++ch) {
            const cCell& c = p.cells[static_cast<size_t>(row * m.channels + ch)];
            // Notes run from 1 to 96, with 0 for none and 97 for key off. Subtracting 11 maps the
            // allowed 12..107 exactly onto that range, and note 60 becomes 49.
            int note = 0;
            if (c.note == kNoteOff)
                note = 97;
            else if (c.note != kNoteNone)
                note = Clamp(c.note - 11, 1, 96);
            int command = 0, value = 0;
            XmEffect(c.effect, c.parameter, command, value);
            // The format has no channel pans: each note that starts sets its
            // channel's pan, which the effect column carries when it is free.
            if (command == 0 && note >= 1 && note <= 96) {
                command = 0x08;
                // Scales 0..64 to 0..255: 32 gives 128, the centre, and 64 gives 256, which the
                // clamp brings back to 255.
                value = Clamp(m.channelPan[static_cast<size_t>(ch)] * 4, 0, 255);
                panSent[static_cast<size_t>(ch)] = true;
            }
            int flags = 0x80;
            if (note)
                flags |= 0x01;
            if (c.instrument > 0)
                flags |= 0x02;
            if (c.volume >= 0)
                flags |= 0x04;
            if (command)
                flags |= 0x08 | 0x10;
            b.U8(flags);
            if (flags & 0x01)
                b.U8(note);
            if (flags & 0x02)
                b.U8(c.instrument);
            if (flags & 0x04)
                b.U8(0x10 + Clamp(c.volume, 0, 64));
            // The volume column holds volumes as 0x10..0x50, so that volume 0 differs from an
            // empty column.
            if (flags & 0x08) {
                b.U8(command);
                b.U8(value);
            }
        }
    }
    return b.data;
}

void XmEnvelope(cBytes& b, const std::vector<cEnvelopePoint>& points)
{
    // Always 12 slots of 4 bytes, 48 in all, whatever the number of points; the instrument header
    // size counts on it.
    for (size_t i = 0; i < 12; ++i) {
        if (i < points.size()) {
            b.U16(points[i].tick);
            b.U16(Clamp(points[i].value, 0, 64));
        } else {
            b.U32(0);
        }
    }
}

}  // namespace

std::string WriteXm(const cModule& m)
{
    cBytes b;
    b.Text("Extended Module: ", 17, ' ');
    b.Text(m.name.substr(0, 20), 20, ' ');
    b.U8(0x1A);
    b.Text(kTrackerName, 20, ' ');
    b.U16(0x0104);
    // Header size counted from this field itself: 20 bytes of numbers plus the 256-byte order
    // table.
    b.U32(276);
    b.U16(static_cast<int>(m.orders.size()));
    b.U16(0);  // restart at the first order
    b.U16(m.channels + (m.channels & 1));
    b.U16(static_cast<int>(m.patterns.size()));
    b.U16(static_cast<int>(m.instruments.size()));
    b.U16(1);  // linear frequency table
    b.U16(m.speed);
    b.U16(m.tempo);
    for (size_t i = 0; i < 256; ++i)
        b.U8(i < m.orders.size() ? m.orders[i] : 0);

    std::vector<bool> panSent(static_cast<size_t>(m.channels), false);
    for (const cPattern& p : m.patterns) {
        std::string packed = PackXmPattern(m, p, panSent);
        // The pattern header's own length, including these four bytes; the packed size is stored
        // separately below.
        b.U32(9);
        b.U8(0);
        b.U16(p.rows);
        b.U16(static_cast<int>(packed.size()));
        b.data += packed;
    }

    for (const cInstrument& ins : m.instruments) {
        // Size of the instrument header from this field up to the sample header, which has the 40
        // bytes announced further down. Both must change if a field is added.
        b.U32(263);
        b.Text(ins.name.substr(0, 22), 22, ' ');
        b.U8(0);
        b.U16(1);
        b.U32(40);
        b.Zeros(96);  // every note plays sample 0
        std::vector<cEnvelopePoint> env(
            ins.envelope.begin(), ins.envelope.begin() + static_cast<long>(std::min<size_t>(ins.envelope.size(), 12)));
        XmEnvelope(b, env);
        XmEnvelope(b, {});
        b.U8(static_cast<int>(env.size()));
        b.U8(0);
        b.U8(ins.sustainPoint >= 0 ? ins.sustainPoint : 0);
        b.U8(0);  // loop start, end
        b.U8(0);
        b.Zeros(3);  // panning sustain, loop
        int type = env.empty() ? 0 : 0x01;
        if (!env.empty() && ins.sustainPoint >= 0)
            type |= 0x02;
        b.U8(type);
        b.U8(0);
        b.U8(0);  // vibrato: sine
        b.U8(ins.vibratoSweep);
        b.U8(std::min(15, ins.vibratoDepth));
        b.U8(std::min(63, ins.vibratoSpeed));
        b.U16(Clamp(ins.fadeout, 0, 4095));
        b.Zeros(22);

        // Pitch: this format plays a sample at 8363 Hz at its C-4 (our note 60);
        // relative note and finetune carry the difference. Finetune is stored in
        // 1/128 semitone but plays in steps of 1/16, rounded down: keep it on a
        // step, the nearest one, so a note is never more than 3 cents off.
        const double semitones = 12.0 * std::log2(ins.c5Speed / 8363.0);
        // At 44100 Hz semitones is about 28.78, or 460.5 sixteenths, rounded to 461; times 8 that
        // is 3688 in units of 1/128 semitone.
        const long total = std::lround(semitones * 16.0) * 8;
        // Divides by 128 rounding down, also for negative totals, where plain division would round
        // towards zero. Adding 64 first picks the nearest semitone and keeps finetune within
        // -64..63, which fits a signed byte. For 3688 this gives relative 29 and finetune -24.
        long relative = (total + 64) >= 0 ? (total + 64) / 128 : -((-(total + 64) + 127) / 128);
        long finetune = total - relative * 128;
        const uint32_t bytes = static_cast<uint32_t>(ins.pcm.size() * 2);
        b.U32(bytes);
        b.U32(static_cast<uint32_t>(ins.loop ? ins.loopStart * 2 : 0));
        b.U32(static_cast<uint32_t>(ins.loop ? (ins.loopEnd - ins.loopStart) * 2 : 0));
        b.U8(Clamp(ins.volume, 0, 64));
        b.U8(static_cast<int>(finetune));
        b.U8((ins.loop ? 0x01 : 0x00) | 0x10);
        b.U8(128);  // centre; the pattern sets each channel's pan
        b.U8(static_cast<int>(relative));
        b.U8(0);
        b.Text(ins.name.substr(0, 22), 22, ' ');
        // Delta-coded data.
        int previous = 0;
        for (int16_t s : ins.pcm) {
            // Stores the difference modulo 65536, and the player's 16-bit sum wraps back: from
            // 30000 to -30000 it stores 5536, and 30000 + 5536 wraps to -30000.
            b.U16((s - previous) & 0xFFFF);
            previous = s;
        }
    }
    return b.data;
}

}  // namespace audio
