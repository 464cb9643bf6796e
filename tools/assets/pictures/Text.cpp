/*
 * Turns a line of UTF-8 into a coverage mask through FreeType. RenderText decodes the string,
 * renders the glyphs one by one while tracking their common bounds, and then adds them into a mask
 * of just that size. Faces are opened on first use and cached per thread, so size and transform
 * are state that lives on between calls: RenderText sets both anew and clears the transform when
 * done.
 */
#include "tools/assets/pictures/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <memory>
#include <sys/stat.h>

const char* const kFontSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFontSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kFontMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const char* const kFontRound = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* const kFontScript = "/usr/share/fonts/opentype/lobster/lobster.otf";

bool FontsAvailable()
{
    // The loop goes on after a failure so that one run names every missing font. It tests that the
    // path exists, not that FreeType can read it.
    bool ok = true;
    for (const char* path : {kFontSans, kFontSansBold, kFontMonoBold, kFontRound, kFontScript}) {
        struct stat st {};
        if (stat(path, &st) != 0) {
            std::fprintf(stderr,
                         "torvane-assets: font %s is missing (install fonts-dejavu-core, "
                         "fonts-comfortaa, fonts-lobster)\n",
                         path);
            ok = false;
        }
    }
    return ok;
}

namespace {

// FreeType objects are not shared between threads: each worker has its own
// library and its own open faces.
struct cFreeType {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
    cFreeType() { FT_Init_FreeType(&library); }
    ~cFreeType()
    {
        // Faces go first: FT_Done_FreeType also destroys the faces still open in the library, and
        // closing them afterwards would touch freed memory.
        for (auto& f : faces)
            FT_Done_Face(f.second);
        FT_Done_FreeType(library);
    }
    FT_Face Face(const char* path)
    {
        auto it = faces.find(path);
        if (it != faces.end())
            return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) != 0)
            face = nullptr;
        // A failure is stored as null too, so a font that cannot be opened is tried once per
        // thread and later calls get the null straight away.
        faces[path] = face;
        return face;
    }
};

cFreeType& FreeType()
{
    // Built on a thread's first call and destroyed when that thread ends, so a face must not be
    // handed to another thread.
    thread_local cFreeType ft;
    return ft;
}

// UTF-8 to code points; a malformed byte is taken as Latin-1.
std::u32string Decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence cut short by the end of the string falls back to a single byte, which keeps
        // the reads below in range.
        if (extra && i + static_cast<size_t>(extra) >= s.size())
            extra = 0;
        // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them. For C3 A9 that is
        // 3, then 3 * 64 + 0x29 = 0xE9, an e with an acute accent.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

cTextMask RenderText(const char* font, const std::string& utf8, float size, float tracking, int pad, float squeeze,
                     float squeezeHeight)
{
    cTextMask result;
    FT_Face face = FreeType().Face(font);
    if (!face)
        return result;
    // FreeType takes sizes in 1/64 point; at 72 dpi a point is a pixel, so size is the em in
    // pixels.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(squeeze * 65536)), 0, 0,
                     static_cast<FT_Fixed>(std::lround(squeezeHeight * 65536))};

    struct Placed {
        std::vector<unsigned char> bits;
        int w, h, left, top;
        float x;
    };
    std::vector<Placed> glyphs;
    const std::u32string text = Decode(utf8);
    float pen = 0;
    FT_UInt previous = 0;
    // The bounds start inside out, so minX stays above maxX when no glyph has ink.
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (char32_t cp : text) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 means the font lacks the character; no kerning is applied on either side of it.
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k);
            // Kerning comes back without the face's transform, so squeeze is applied by hand. The
            // glyph advance further down already has it.
            pen += static_cast<float>(k.x) / 64.0f * squeeze;
        }
        // The fractional pen position goes into the outline, so spacing is exact.
        const float whole = std::floor(pen);
        // A pen at 12.25 draws at pixel 12 with the outline moved right by 16/64.
        FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - whole) * 64)), 0};
        FT_Set_Transform(face, &matrix, &delta);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            Placed p{{},
                     static_cast<int>(bm.width),
                     static_cast<int>(bm.rows),
                     face->glyph->bitmap_left,
                     face->glyph->bitmap_top,
                     whole};
            p.bits.resize(static_cast<size_t>(p.w) * p.h);
            // The bitmap is copied because the next FT_Load_Glyph reuses the slot. Source rows are
            // pitch bytes apart, which may be more than the width.
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    p.bits[static_cast<size_t>(y) * p.w + x] = bm.buffer[y * bm.pitch + x];
            // A space has no bitmap: it leaves the bounds alone but still moves the pen.
            if (p.w > 0 && p.h > 0) {
                const int gx = static_cast<int>(whole) + p.left;
                minX = std::min(minX, gx);
                maxX = std::max(maxX, gx + p.w);
                // FreeType measures top upwards from the baseline while mask rows grow downwards,
                // hence the minus sign.
                minY = std::min(minY, -p.top);
                maxY = std::max(maxY, -p.top + p.h);
            }
            pen += static_cast<float>(face->glyph->advance.x) / 64.0f + tracking;
            glyphs.push_back(std::move(p));
        }
        previous = index;
    }
    // The face stays in the cache, so its transform must not leak into later use.
    FT_Set_Transform(face, nullptr, nullptr);
    result.width = pen - tracking;
    const FT_UInt capital = FT_Get_Char_Index(face, 'H');
    if (FT_Load_Glyph(face, capital, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
        result.ascent = static_cast<float>(face->glyph->metrics.horiBearingY) / 64.0f;
    // Width and ascent are set by now, so text without ink still reports them.
    if (minX > maxX)
        return result;

    result.mask = cMask(maxX - minX + 2 * pad, maxY - minY + 2 * pad);
    result.baseline = static_cast<float>(pad - minY);
    for (const Placed& p : glyphs) {
        const int ox = static_cast<int>(p.x) + p.left - minX + pad;
        const int oy = -p.top - minY + pad;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                float& v = result.mask.At(ox + x, oy + y);
                // Neighbouring glyphs may overlap; their coverage adds up and stops at 1.
                v = std::min(1.0f, v + static_cast<float>(p.bits[static_cast<size_t>(y) * p.w + x]) / 255.0f);
            }
    }
    return result;
}

bool InkBounds(const cMask& m, int& x0, int& y0, int& x1, int& y1)
{
    x0 = y0 = 1 << 20;
    // The far corner is inclusive, and it stays at -1 when no pixel passes the threshold.
    x1 = y1 = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.At(x, y) > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 >= 0;
}
