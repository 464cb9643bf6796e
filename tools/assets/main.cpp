// torvane-assets: the generator of the game's pictures, sounds and music.
//
//   torvane-assets pictures OUTDIR [options]   pictures into OUTDIR/F/T
//   torvane-assets icons OUTDIR                the application icon into OUTDIR/F/T
//   torvane-assets audio OUTDIR [options]      sounds and music into OUTDIR/F/W, OUTDIR/F/M
//
// Each part takes its own options; see its usage text.

#include <cstdio>
#include <cstring>

#ifdef TORVANE_HAS_PICTURES
int RunPictures(int argc, char** argv);  // argv[0] is "pictures"
int RunIcons(int argc, char** argv);     // argv[0] is "icons"
#endif
#ifdef TORVANE_HAS_AUDIO
int RunAudio(int argc, char** argv);  // argv[0] is "audio"
#endif

int main(int argc, char** argv)
{
    if (argc >= 2) {
#ifdef TORVANE_HAS_PICTURES
        if (std::strcmp(argv[1], "pictures") == 0)
            return RunPictures(argc - 1, argv + 1);
        if (std::strcmp(argv[1], "icons") == 0)
            return RunIcons(argc - 1, argv + 1);
#endif
#ifdef TORVANE_HAS_AUDIO
        if (std::strcmp(argv[1], "audio") == 0)
            return RunAudio(argc - 1, argv + 1);
#endif
    }
    std::fprintf(stderr, "usage: torvane-assets pictures|icons|audio OUTDIR [options]\n");
    return 2;
}
