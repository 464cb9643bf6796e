// The pictures of the screens around the game: the font, the intro, the menu
// faces, the captions of the level-set choice, the help sheet and the common
// background.

#include "platform/Language.h"
#include "tools/assets/pictures/Noise.h"
#include "tools/assets/pictures/Pictures.h"
#include "tools/assets/pictures/Style.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Pastes a mask onto a larger one at (ox, oy), keeping the brighter value.
void Stamp(cMask& dst, const cMask& src, int ox, int oy)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int px = ox + x, py = oy + y;
            if (px >= 0 && py >= 0 && px < dst.width && py < dst.height)
                dst.At(px, py) = std::max(dst.At(px, py), src.At(x, y));
        }
}

}  // namespace

// ---------------------------------------------------------------------------
// The game font: 16 x 16 cells of 64 pixels. A text advances 0.625 of a cell per
// character, so each glyph is drawn inside the left 40 pixels of its cell and
// centred there; glyphs too wide for that space are narrowed, never cut.

namespace {

constexpr int kCell = 64;
constexpr int kAdvance = 40;  // 0.625 of a cell
constexpr int kSide = 2;      // free pixels on each side of the advance
constexpr int kCapHeight = 41;

// A glyph's cell: its code and its index inside its set.
using cGlyphCells = std::vector<std::pair<int, int>>;

// Draws the glyphs of cells in one font, from the picture's row firstRow on.
// Letters whose accents would rise out of their cell (the accented capitals)
// are lowered towards the baseline until they fit; other tall signs (brackets,
// bars) are moved inside their cell instead.
void PaintGlyphSet(cCanvas& c, const char* font, int firstRow, const cGlyphCells& cells)
{
    // Size the face so that its capitals are kCapHeight pixels high.
    const cTextMask probe = RenderText(font, "H", 100);
    const float size = 100.0f * kCapHeight / std::max(1.0f, probe.ascent);
    // Capitals are centred on the cell's middle line (a little above it, so that
    // the descenders keep clear of the cell below).
    const cTextMask low = RenderText(font, "gjpqy", size);
    const float descent = static_cast<float>(low.mask.height) - low.baseline;
    const float baseline = std::min(kCell * 0.5f + kCapHeight * 0.5f - 2, kCell - 2 - descent);
    const int maxWidth = kAdvance - 2 * kSide;

    for (const auto& [code, index] : cells) {
        std::string text;
        if (code < 0x80) {
            text = std::string(1, static_cast<char>(code));
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        const bool letter = code >= 0xC0 && code != 0xD7 && code != 0xF7;
        cTextMask g = RenderText(font, text, size);
        float squeezeHeight = 1;
        if (letter && code < 0xE0 && g.baseline > baseline - 1)
            squeezeHeight = (baseline - 1) / g.baseline;
        if (g.mask.width > maxWidth || squeezeHeight < 1) {
            const float squeeze = g.mask.width > maxWidth ? static_cast<float>(maxWidth) / g.mask.width : 1.0f;
            g = RenderText(font, text, size, 0, 0, squeeze, squeezeHeight);
        }
        const int cellX = (index % 16) * kCell;
        const int cellY = (firstRow + index / 16) * kCell;
        const int ox = cellX + (kAdvance - g.mask.width) / 2;
        int oy = cellY + static_cast<int>(std::lround(baseline - g.baseline));
        // Keep tall signs (brackets, bars) inside their cell.
        oy = std::clamp(oy, cellY + 1, cellY + kCell - 1 - g.mask.height);
        for (int y = 0; y < g.mask.height; ++y)
            for (int x = 0; x < g.mask.width; ++x) {
                const float v = g.mask.At(x, y);
                c.At(ox + x, oy + y) = {v, v, v};
            }
    }
}

// Codes 33 to 126 in the first six rows; the Latin-1 small letters 0xE0 to
// 0xFF (French accents among them) in the two rows after them.
cGlyphCells MainCells()
{
    cGlyphCells cells;
    for (int code = 33; code < 127; ++code)
        cells.emplace_back(code, code - 32);
    for (int code = 0xE0; code <= 0xFF; ++code)
        cells.emplace_back(code, 96 + code - 0xE0);
    return cells;
}

// The rest of Latin-1, for the second picture: the signs 0xA1 to 0xBF and the
// capitals 0xC0 to 0xDF, each at its code less 0xA0 (0xA0 itself is blank).
cGlyphCells Latin1Cells()
{
    cGlyphCells cells;
    for (int code = 0xA1; code <= 0xDF; ++code)
        cells.emplace_back(code, code - 0xA0);
    return cells;
}

}  // namespace

void PaintFont(cCanvas& c)
{
    PaintGlyphSet(c, kFontMonoBold, 0, MainCells());
    PaintGlyphSet(c, kFontRound, 8, MainCells());
}

void PaintFontLatin1(cCanvas& c)
{
    PaintGlyphSet(c, kFontMonoBold, 0, Latin1Cells());
    PaintGlyphSet(c, kFontRound, 4, Latin1Cells());
}

// ---------------------------------------------------------------------------
// The intro, drawn additively on black.

void PaintStudio(cCanvas& c)
{
    const int w = c.width, h = c.height;
    // The emblem: an ember in a gold ring.
    const float cx = w * 0.5f, cy = h * 0.36f, ring = h * 0.24f;
    cMask ringMask(w, h);
    cCanvas fire(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            ringMask.At(x, y) = SmoothStep(1.5f, 0.0f, std::fabs(d - ring) - h * 0.008f);
            // Two tongues of flame leaning together on a glowing coal.
            const float heat = std::max(FlameHeat(x, y, cx - ring * 0.12f, cy + ring * 0.45f, ring * 0.36f, 11),
                                        FlameHeat(x, y, cx + ring * 0.18f, cy + ring * 0.5f, ring * 0.26f, 12) * 0.9f);
            const float coal =
                SmoothStep(ring * 0.45f, ring * 0.1f, std::hypot((x - cx) * 0.55f, (y - cy - ring * 0.62f) * 1.6f));
            fire.At(x, y) = FireColour(Clamp01(std::max(heat, coal * 0.65f)));
        }
    cMask ringGlow = ringMask;
    Blur(ringGlow, h * 0.03f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.At(x, y) =
                fire.At(x, y) + palette::kGold * ringMask.At(x, y) + palette::kEmber * (ringGlow.At(x, y) * 0.7f);
    cCanvas halo = fire;
    Blur(halo, h * 0.06f);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] += halo.px[i] * 0.6f;

    const float size = h * 0.13f;
    EmberText(c, PlaceText(w, h, kFontRound, "ATELIER BRAISE", size, cx, h * 0.78f, size * 0.18f), size, true);
    Sparks(c, 14, w * 0.3f, h * 0.05f, w * 0.7f, h * 0.55f, h * 0.006f, 21);
}

void PaintPresents(cCanvas& c)
{
    const float size = c.height * 0.36f;
    // TRANSLATORS: painted under the studio's name on the intro, in a script font.
    EmberText(c, PlaceText(c.width, c.height, kFontScript, TrUtf8("présente"), size, c.width * 0.5f, c.height * 0.46f),
              size, true);
}

void PaintTitle(cCanvas& c)
{
    const int w = c.width, h = c.height;
    const float size = h * 0.52f;
    const cMask text = PlaceText(w, h, kFontScript, "Torvane", size, w * 0.5f, h * 0.58f);

    // Flames: the letters are the fuel; every row takes its heat from the row
    // below, carried up with a sideways lick and cooled a little.
    cMask heat(w, h);
    cMask fuel = text;
    Blur(fuel, size * 0.02f);
    for (int y = h - 2; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const float lick = Fbm2(x * 0.012f, y * 0.02f, 4096, 3, 31) * 3.2f;
            const float rise = heat.Sample(x + 0.5f + lick, y + 1.5f);
            const float cool = 0.965f + 0.03f * Fbm2(x * 0.03f, y * 0.05f, 4096, 2, 32);
            heat.At(x, y) = std::max(fuel.At(x, y) * 0.95f, rise * cool);
        }
    const cMask flicker = [&] {
        cMask m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m.At(x, y) = 0.75f + 0.45f * Fbm2(x * 0.02f, y * 0.01f, 4096, 4, 33);
        return m;
    }();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float flame = Clamp01((heat.At(x, y) - text.At(x, y) * 0.6f) * flicker.At(x, y));
            c.At(x, y) = FireColour(flame * 0.9f) * 0.9f;
        }
    EmberText(c, text, size, true);
    Sparks(c, 40, w * 0.12f, h * 0.02f, w * 0.88f, h * 0.4f, h * 0.005f, 34);
}

// ---------------------------------------------------------------------------
// Framed faces and captions, drawn opaque over the background.

namespace {

// The room for words inside a plaque's frame; the congratulations' words may
// touch it.
constexpr float kPlaqueRoom = 0.84f;
constexpr float kCongratulationsRoom = 0.9f;

void Face(cCanvas& c, const char* word, uint32_t seed, float scale = 1)
{
    Plaque(c, seed);
    const float size = SizeToFit(kFontScript, word, c.height * 0.5f * scale, c.width * kPlaqueRoom);
    EmberText(c, PlaceText(c.width, c.height, kFontScript, word, size, c.width * 0.5f, c.height * 0.47f), size, false);
}

void Arrow(cCanvas& c, bool left)
{
    Plaque(c, left ? 61 : 62);
    const int w = c.width, h = c.height;
    // A solid chevron head with a short shaft, supersampled for clean edges.
    const int s = 4;
    cMask big(w * s, h * s);
    const float cx = w * s * 0.5f, cy = h * s * 0.5f, len = h * s * 0.30f;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            float u = (x + 0.5f - cx) / len, v = (y + 0.5f - cy) / len;
            if (left)
                u = -u;
            const bool head = u >= 0.1f && u <= 1.1f && std::fabs(v) <= (1.1f - u) * 0.95f;
            const bool shaft = u >= -1.0f && u < 0.2f && std::fabs(v) <= 0.32f;
            big.At(x, y) = (head || shaft) ? 1.0f : 0.0f;
        }
    const cMask shape = Downsample(big, s);
    EmberText(c, shape, h * 0.9f, false);
}

}  // namespace

void PaintPlay(cCanvas& c)
{
    // TRANSLATORS: the words of the menu's four faces and of the titles are
    // painted in a script font; the shorter the better.
    Face(c, TrUtf8("Jouer"), 41);
}
void PaintOptions(cCanvas& c)
{
    Face(c, TrUtf8("Options"), 42);
}
void PaintHelpFace(cCanvas& c)
{
    Face(c, TrUtf8("Aide"), 43);
}
void PaintQuit(cCanvas& c)
{
    Face(c, TrUtf8("Quitter"), 44);
}
void PaintChoice(cCanvas& c)
{
    Face(c, TrUtf8("Choix de la partie"), 45, 0.47f);
}
void PaintLevel(cCanvas& c)
{
    Face(c, TrUtf8("Niveau"), 46, 0.9f);
}
void PaintLeftArrow(cCanvas& c)
{
    Arrow(c, true);
}
void PaintRightArrow(cCanvas& c)
{
    Arrow(c, false);
}

void PaintCongratulations(cCanvas& c)
{
    Plaque(c, 47);
    Sparks(c, 24, c.width * 0.1f, c.height * 0.14f, c.width * 0.9f, c.height * 0.86f, c.height * 0.008f, 48);
    const char* words = TrUtf8("Félicitations !");
    const float size = SizeToFit(kFontScript, words, c.height * 0.33f, c.width * kCongratulationsRoom);
    EmberText(c, PlaceText(c.width, c.height, kFontScript, words, size, c.width * 0.5f, c.height * 0.47f), size, false);
}

// ---------------------------------------------------------------------------
// The help sheet: a dark page with a copper rule, the title, the goal, the
// pieces and the keys.

namespace {

struct cPage {
    cCanvas& canvas;
    float y;
    float left, right;
};

// Word-wraps a paragraph into the page's width and writes it line by line.
void Paragraph(cPage& page, const std::string& text, const char* font, float size, cColour colour, float lineGap)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string line;
    auto flush = [&](const std::string& l) {
        const cTextMask t = RenderText(font, l, size);
        page.canvas.Paint(t.mask, static_cast<int>(page.left), static_cast<int>(page.y - t.baseline), colour);
        page.y += size * lineGap;
    };
    for (const std::string& word : words) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && RenderText(font, candidate, size).width > page.right - page.left) {
            flush(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty())
        flush(line);
}

void Heading(cPage& page, const std::string& text, float size)
{
    const cTextMask t = RenderText(kFontRound, text, size, size * 0.04f);
    cMask m(page.canvas.width, page.canvas.height);
    Stamp(m, t.mask, static_cast<int>(page.left), static_cast<int>(page.y - t.baseline));
    page.canvas.Paint(m, 0, 0, {1.0f, 0.58f, 0.20f});
    // A thin ember rule under the heading.
    const int ruleY = std::min(page.canvas.height - 2, static_cast<int>(page.y + size * 0.32f));
    for (int x = static_cast<int>(page.left); x < static_cast<int>(page.right); ++x) {
        const float fade = 1 - (x - page.left) / (page.right - page.left);
        for (int dy = 0; dy < 2; ++dy)
            page.canvas.At(x, ruleY + dy) = Mix(page.canvas.At(x, ruleY + dy), palette::kEmber * 0.8f, fade * 0.9f);
    }
    page.y += size * 1.25f;
}

// What a line of keys shows before its action: a key, drawn as a small rounded
// cap, or a word between keys ("ou").
struct cKeyPart {
    std::string text;
    bool isKey;
};
cKeyPart Key(const std::string& text)
{
    return {text, true};
}
cKeyPart Word(const std::string& text)
{
    return {text, false};
}

// Where the columns of the keys' table begin, in units of the key size: the
// keyboard's keys, the controller's buttons, what they do.
constexpr float kPadColumn = 12.9f;
constexpr float kActionColumn = 19.8f;

// A row of caps and words from x on; gives where it ends.
float KeyParts(cPage& page, const std::vector<cKeyPart>& keys, float x, float size)
{
    cCanvas& c = page.canvas;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string& key = keys[k].text;
        if (!keys[k].isKey) {
            const cTextMask t = RenderText(kFontSans, key, size * 0.85f);
            c.Paint(t.mask, static_cast<int>(x), static_cast<int>(page.y - t.baseline), {0.75f, 0.66f, 0.55f});
            x += t.width + size * 0.35f;
            continue;
        }
        const cTextMask t = RenderText(kFontSansBold, key, size * 0.8f);
        const float capW = std::max(t.width + size * 0.6f, size * 1.25f);
        // Tall enough for a capital's accent (É of Échap) and a descender clear of the rim.
        const float top = page.y - size * 1.02f, bottom = page.y + size * 0.34f;
        for (int py = std::max(0, static_cast<int>(top)); py < std::min(c.height, static_cast<int>(bottom)); ++py)
            for (int px = std::max(0, static_cast<int>(x)); px < std::min(c.width, static_cast<int>(x + capW)); ++px) {
                const float ex = std::min(px - x, x + capW - px), ey = std::min(py - top, bottom - py);
                const float edge = std::min(ex, ey);
                const float r = size * 0.18f;
                float inside = 1;
                if (ex < r && ey < r)
                    inside = SmoothStep(r + 0.7f, r - 0.7f, std::hypot(r - ex, r - ey));
                const float rim = SmoothStep(3.0f, 1.0f, edge);
                cColour cap =
                    Mix(cColour{0.20f, 0.12f, 0.08f}, cColour{0.13f, 0.07f, 0.045f}, (py - top) / (bottom - top));
                cap = Mix(cap, palette::kCopper * 0.9f, rim);
                c.At(px, py) = Mix(c.At(px, py), cap, inside);
            }
        c.Paint(t.mask, static_cast<int>(x + (capW - t.mask.width) * 0.5f), static_cast<int>(page.y - t.baseline),
                palette::kPaleGold);
        x += capW + size * 0.3f;
    }
    return x;
}

// The keyboard's keys and the controller's buttons, followed by what they do.
void KeyLine(cPage& page, const std::vector<cKeyPart>& keys, const std::vector<cKeyPart>& buttons,
             const std::string& action, float size)
{
    const float end = KeyParts(page, keys, page.left + size * 0.2f, size);
    KeyParts(page, buttons, std::max(page.left + size * kPadColumn, end + size * 0.4f), size);
    const cTextMask t = RenderText(kFontSans, action, size);
    page.canvas.Paint(t.mask, static_cast<int>(page.left + size * kActionColumn), static_cast<int>(page.y - t.baseline),
                      palette::kCream);
    page.y += size * 1.45f;
}

// The heads of the table's columns, small and muted.
void KeyColumns(cPage& page, const std::string& keyboard, const std::string& pad, float size)
{
    const cColour muted{0.75f, 0.66f, 0.55f};
    const cTextMask a = RenderText(kFontSans, keyboard, size * 0.75f);
    page.canvas.Paint(a.mask, static_cast<int>(page.left + size * 0.2f), static_cast<int>(page.y - a.baseline), muted);
    const cTextMask b = RenderText(kFontSans, pad, size * 0.75f);
    page.canvas.Paint(b.mask, static_cast<int>(page.left + size * kPadColumn), static_cast<int>(page.y - b.baseline),
                      muted);
    page.y += size * 1.25f;
}

}  // namespace

void PaintHelpText(cCanvas& c)
{
    // The help screen tilts the sheet so that its bottom comes towards the
    // viewer and leaves the screen: everything is laid out in the upper part
    // of the picture, clear of the bottom fifth.
    const int w = c.width, h = c.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float n = Fbm2(x / 128.0f, y / 128.0f, 8, 5, 71);
            const float dx = (x - w * 0.5f) / (w * 0.5f), dy = (y - h * 0.42f) / (h * 0.5f);
            const float vignette = 1 - 0.45f * SmoothStep(0.4f, 1.4f, dx * dx + dy * dy);
            c.At(x, y) =
                Mix(cColour{0.05f, 0.03f, 0.022f}, cColour{0.115f, 0.065f, 0.04f}, Clamp01(0.5f + n)) * vignette;
        }
    // A thin copper rule round the page.
    const float inset = w * 0.035f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float e = std::min(std::min(x + 0.5f, w - x - 0.5f), std::min(y + 0.5f, h - y - 0.5f));
            const float rule = SmoothStep(1.8f, 0.6f, std::fabs(e - inset));
            const float outer = e < inset ? 0.6f : 1.0f;
            c.At(x, y) = Mix(c.At(x, y) * outer, palette::kCopper * 0.85f, rule);
        }

    const float title = h * 0.1f;
    EmberText(c, PlaceText(w, h, kFontScript, TrUtf8("Aide"), title, w * 0.5f, h * 0.1f), title, false);

    cPage page{c, h * 0.2f, w * 0.09f, w * 0.91f};
    const float body = h * 0.0235f, headingSize = h * 0.029f, gap = 1.24f;
    Heading(page, TrUtf8("Le but"), headingSize);
    Paragraph(page,
              TrUtf8("Éteignez toutes les flammes du plateau. Dès que la dernière flamme s'éteint, "
                     "le niveau suivant commence."),
              kFontSans, body, palette::kCream, gap);
    page.y += body * 0.45f;
    Heading(page, TrUtf8("Les pièces"), headingSize);
    Paragraph(page,
              TrUtf8("Vous déplacez une pièce à la fois, la boule ou le cube. Poussée, une pièce glisse "
                     "tout droit jusqu'à ce qu'un obstacle l'arrête."),
              kFontSans, body, palette::kCream, gap);
    page.y += body * 0.2f;
    Paragraph(page,
              TrUtf8("La boule éteint chaque flamme qu'elle traverse. Elle s'arrête contre un mur, contre le "
                     "cube ou au bord du plateau."),
              kFontSans, body, palette::kCream, gap);
    page.y += body * 0.2f;
    Paragraph(page,
              TrUtf8("Le cube s'arrête contre un mur, contre la boule, au bord du plateau, et devant une "
                     "flamme : il ne l'éteint pas."),
              kFontSans, body, palette::kCream, gap);
    page.y += body * 0.45f;
    // The workshop's key on the heading's line, at its right end, where the
    // sheet has room to spare.
    const float headingY = page.y;
    Heading(page, TrUtf8("Les touches"), headingSize);
    const cTextMask workshop = RenderText(kFontSans, TrUtf8("E, au choix des jeux : l'atelier"), body * 0.85f);
    c.Paint(workshop.mask, static_cast<int>(page.right - workshop.width),
            static_cast<int>(headingY - workshop.baseline), palette::kPaleGold);
    const float key = h * 0.0215f;
    KeyColumns(page, TrUtf8("Clavier"), TrUtf8("Manette"), key);
    // TRANSLATORS: "ou" and "à" stand between the keys: "Entrée ou Espace", "1 à 7".
    const std::string either = TrUtf8("ou"), range = TrUtf8("à");
    KeyLine(page, {Key("←"), Key("→"), Key("↑"), Key("↓")}, {Key(TrUtf8("croix")), Key("stick")},
            TrUtf8("faire glisser la pièce"), key);
    KeyLine(page, {Key(TrUtf8("Entrée")), Word(either), Key(TrUtf8("Espace"))}, {Key("A"), Word(either), Key("X")},
            TrUtf8("changer de pièce"), key);
    KeyLine(page, {Key("F2")}, {Key("Back")}, TrUtf8("recommencer le niveau"), key);
    KeyLine(page, {Key(TrUtf8("Retour arrière")), Word(either), Key("Ctrl+Z")}, {Key("Y"), Word(either), Key("LT")},
            TrUtf8("annuler le dernier coup"), key);
    KeyLine(page, {Key("Ctrl+Y")}, {Key("RT")}, TrUtf8("rejouer le coup annulé"), key);
    KeyLine(page, {Key("H")}, {Key("Start")}, TrUtf8("montrer le coup suivant"), key);
    KeyLine(page, {Key("1"), Word(range), Key("7")}, {Key("LB"), Key("RB")}, TrUtf8("changer de caméra"), key);
    KeyLine(page, {Key(TrUtf8("Échap"))}, {Key("B")}, TrUtf8("quitter la partie"), key);
    KeyLine(page, {Key("F11"), Word(either), Key(TrUtf8("Alt+Entrée"))}, {}, TrUtf8("plein écran ou fenêtre"), key);
    page.y += body * 0.15f;
    Paragraph(page,
              TrUtf8("À la souris : un clic sur une pièce la choisit ; un clic sur une case de sa ligne ou de sa "
                     "colonne, ou un glisser, l'y pousse ; clic droit : annuler, clic du milieu : quitter, "
                     "molette : caméra. Ailleurs, un clic ou A choisit, le clic droit ou B revient."),
              kFontSans, body * 0.85f, palette::kCream, gap);
}

// ---------------------------------------------------------------------------
// The background of the menus: dark ash, calm, with faint warm veins.

void PaintBackground(cCanvas& c)
{
    const int w = c.width, h = c.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = x / 128.0f, v = y / 128.0f;
            const float warp = Fbm2(u * 0.7f, v * 0.7f, 4, 4, 81);
            const float n = Fbm2(u + warp * 0.8f, v + warp * 0.8f, 4, 6, 82);
            const cCellInfo cell = Cells(u * 1.5f + warp * 0.5f, v * 1.5f + warp * 0.5f, 6, 83);
            const float vein = SmoothStep(0.05f, 0.0f, cell.f2 - cell.f1 + n * 0.03f) * SmoothStep(-0.1f, 0.5f, n);
            cColour col =
                Mix(cColour{0.024f, 0.015f, 0.012f}, cColour{0.135f, 0.074f, 0.045f}, SmoothStep(-0.6f, 0.7f, n));
            col += cColour{0.22f, 0.06f, 0.012f} * (vein * 0.28f);
            // A warm breath of light low in the middle, where the menus stand.
            const float dx = (x - w * 0.5f) / w, dy = (y - h * 0.62f) / h;
            col += cColour{0.07f, 0.025f, 0.008f} * std::exp(-(dx * dx + dy * dy) * 9);
            c.At(x, y) = col;
        }
}
