// torvane-assets: the generator of the game's pictures, sounds and music.
//
//   torvane-assets pictures OUTDIR [options]   pictures into OUTDIR/F/T
//   torvane-assets icons OUTDIR                the application icon into OUTDIR/F/T
//   torvane-assets audio OUTDIR [options]      sounds and music into OUTDIR/F/W, OUTDIR/F/M
//
// Each part takes its own options; see its usage text.

#include "platform/Version.h"

#include <cstdio>
#include <cstring>

int RunPictures(int argc, char** argv);  // argv[0] is "pictures"
int RunIcons(int argc, char** argv);     // argv[0] is "icons"
int RunAudio(int argc, char** argv);     // argv[0] is "audio"

namespace {

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-assets pictures OUTDIR [--locale FOLDER] [--preview SHEET.png] [--jobs N]\n"
               "       torvane-assets icons OUTDIR\n"
               "       torvane-assets audio OUTDIR [--only NAME]...\n"
               "       torvane-assets --help | --version\n"
               "Generates the game's pictures (OUTDIR/F/T, those with words in English too,\n"
               "into OUTDIR/F/T/en, from the catalogue in OUTDIR/locale or FOLDER), its\n"
               "window icons (OUTDIR/F/T) or its sounds and music (OUTDIR/F/W, OUTDIR/F/M),\n"
               "the same bytes on every run.\n"
               "Exit status: 0 done, 1 a file could not be written, 2 a usage mistake.\n",
               out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            Usage(stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            PrintVersion("torvane-assets");
            return 0;
        }
        if (std::strcmp(argv[1], "pictures") == 0)
            return RunPictures(argc - 1, argv + 1);
        if (std::strcmp(argv[1], "icons") == 0)
            return RunIcons(argc - 1, argv + 1);
        if (std::strcmp(argv[1], "audio") == 0)
            return RunAudio(argc - 1, argv + 1);
        std::fprintf(stderr, "torvane-assets: unknown command %s\n", argv[1]);
    }
    Usage(stderr);
    return 2;
}
