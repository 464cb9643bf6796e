// torvane-assets pictures OUTDIR [--locale FOLDER] [--preview SHEET.png] [--jobs N]
//
// Paints every picture of the game into OUTDIR/F/T as JPEG, several at a time,
// then the pictures with words again in English into OUTDIR/F/T/en, their words
// taken from the English catalogue the build put in OUTDIR/locale (or in
// FOLDER/en/LC_MESSAGES); and
// optionally a contact sheet of the French ones with their names for review.

#include "platform/Language.h"
#include "tools/assets/pictures/PictureFile.h"
#include "tools/assets/pictures/Pictures.h"
#include "tools/assets/pictures/Text.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kQuality = 94;  // no visible blocking on text and sharp edges

// The review sheet: every picture scaled into a square slot, its name below.
bool WriteSheet(const std::string& path, const std::vector<cCanvas>& canvases)
{
    // canvases[i] must hold the picture of specs[i]; RunPictures fills them that way in its first
    // pass.
    const std::vector<cPictureSpec>& specs = AllPictures();
    const int slot = 200, label = 22, gap = 10, columns = 7;
    // Rounds up, so that a part-filled last row counts: 50 pictures give (50 + 6) / 7 = 8 rows.
    const int rows = (static_cast<int>(specs.size()) + columns - 1) / columns;
    const int width = columns * (slot + gap) + gap, height = rows * (slot + label + gap) + gap;
    cCanvas sheet(width, height, {0.16f, 0.16f, 0.17f});
    for (size_t i = 0; i < specs.size(); ++i) {
        const cCanvas& pic = canvases[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x0 = gap + col * (slot + gap), y0 = gap + row * (slot + label + gap);
        // The longer side fills the slot: 1024 x 512 shrinks to 200 x 100, while 128 x 128 grows
        // to 200 x 200.
        const float scale = static_cast<float>(slot) / std::max(pic.width, pic.height);
        const int tw = std::max(1, static_cast<int>(pic.width * scale)),
                  th = std::max(1, static_cast<int>(pic.height * scale));
        const int ox = x0 + (slot - tw) / 2, oy = y0 + (slot - th) / 2;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Box-filter the source area of this thumbnail pixel.
                const int sx0 = static_cast<int>(x / scale), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / scale));
                // The window is at least one pixel, or enlarging would average nothing: at scale
                // 1.5625, pixel 0 spans 0 to 0.64, both truncated to 0.
                const int sy0 = static_cast<int>(y / scale), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) / scale));
                cColour sum;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx)
                        sum += pic.At(std::min(sx, pic.width - 1), std::min(sy, pic.height - 1));
                sheet.At(ox + x, oy + y) = sum * (1.0f / static_cast<float>((sx1 - sx0) * (sy1 - sy0)));
            }
        // Subtracting the baseline lines up the names of a row whatever the height of their
        // letters.
        const cTextMask name = RenderText(kFontSans, specs[i].name, 14);
        sheet.Paint(name.mask, x0 + (slot - name.mask.width) / 2, y0 + slot + 16 - static_cast<int>(name.baseline),
                    {0.9f, 0.9f, 0.9f});
    }
    return WritePng(path, ToBytes(sheet), width, height);
}

}  // namespace

// Paints every picture in the language in force at the start, then those with words in English,
// and last draws the sheet if one is wanted. Returns 0 on success, 1 when something fails and 2
// for bad arguments.
int RunPictures(int argc, char** argv)
{
    std::string outDir, preview, locale;
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            preview = argv[++i];
        } else if (std::strcmp(argv[i], "--locale") == 0 && i + 1 < argc) {
            locale = argv[++i];
        } else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            // Clamped while still signed, since -1 would turn into a huge unsigned count; text
            // that is no number reads as 0 and becomes 1.
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (argv[i][0] != '-' && outDir.empty()) {
            outDir = argv[i];
        } else {
            // Also reached by an option without its value and by a second folder.
            std::fprintf(stderr,
                         "usage: torvane-assets pictures OUTDIR [--locale FOLDER] [--preview SHEET.png] [--jobs N]\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr,
                     "usage: torvane-assets pictures OUTDIR [--locale FOLDER] [--preview SHEET.png] [--jobs N]\n");
        return 2;
    }
    if (!FontsAvailable())
        return 1;
    // Settled after the loop, as OUTDIR may follow the options.
    if (locale.empty())
        locale = outDir + "/locale";
    const std::string folder = outDir + "/F/T";
    if (!MakeFolders(folder))
        return 1;

    const std::vector<cPictureSpec>& specs = AllPictures();
    // Sized before the threads start, so that workers can fill separate elements without a lock.
    // It is empty without a preview, so keep must then be false.
    std::vector<cCanvas> canvases(preview.empty() ? 0 : specs.size());
    const auto start = std::chrono::steady_clock::now();

    // Paints the pictures `indexes` of the list into `into`, on `jobs` threads.
    auto paintAll = [&](const std::vector<size_t>& indexes, const std::string& into, bool keep) {
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        std::mutex printing;
        size_t done = 0;
        auto worker = [&] {
            // Each fetch hands out a position once, and a worker stops at its first one past the
            // end: 50 pictures on 4 threads leave next at 54.
            for (size_t n = next++; n < indexes.size(); n = next++) {
                const size_t i = indexes[n];
                const cPictureSpec& spec = specs[i];
                const auto begun = std::chrono::steady_clock::now();
                cCanvas canvas(spec.width, spec.height);
                spec.paint(canvas);
                const bool ok = WriteJpeg(into + "/" + spec.name, canvas, kQuality);
                if (!ok)
                    failed = true;
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
                {
                    // The lock covers the count and the line together, so the numbers appear in
                    // rising order even when pictures finish out of list order.
                    std::lock_guard<std::mutex> lock(printing);
                    ++done;
                    std::printf("pictures: [%2zu/%zu] %-20s %4dx%-4d %5.2f s%s\n", done, indexes.size(), spec.name,
                                spec.width, spec.height, seconds, ok ? "" : "  FAILED");
                    std::fflush(stdout);
                }
                // Moved only after saving, and to the picture's place in the full list (i), not in
                // this pass (n).
                if (keep)
                    canvases[i] = std::move(canvas);
            }
        };
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < std::min<unsigned>(jobs, static_cast<unsigned>(indexes.size())); ++t)
            threads.emplace_back(worker);
        // The workers use the locals above by reference, so they must end before this call
        // returns.
        for (std::thread& t : threads)
            t.join();
        return !failed;
    };

    std::vector<size_t> every, withWords;
    for (size_t i = 0; i < specs.size(); ++i) {
        every.push_back(i);
        if (specs[i].words)
            withWords.push_back(i);
    }
    bool ok = paintAll(every, folder, !preview.empty());

    // The words of the English pictures come from the English catalogue.
    const std::string english = folder + "/en";
    // The switch waits for the first pass to end, as its painters look words up in the current
    // language. A missing catalogue ends the run with the first set already written.
    if (!UseLanguage(eLanguage::english, locale)) {
        std::fprintf(stderr, "torvane-assets: no English catalogue in %s\n", locale.c_str());
        return 1;
    }
    if (!MakeFolders(english))
        return 1;
    // paintAll stands first so that the short circuit cannot skip it after a failed first pass.
    ok = paintAll(withWords, english, false) && ok;
    // Back to French for whatever runs later in this process.
    UseLanguage(eLanguage::french, locale);

    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pictures: %zu pictures in %s and %zu in %s, %.1f s on %u threads\n", specs.size(), folder.c_str(),
                withWords.size(), english.c_str(), total, jobs);
    // No sheet is drawn unless both passes succeeded.
    if (!ok)
        return 1;
    if (!preview.empty()) {
        if (!WriteSheet(preview, canvases))
            return 1;
        std::printf("pictures: contact sheet %s\n", preview.c_str());
    }
    return 0;
}
