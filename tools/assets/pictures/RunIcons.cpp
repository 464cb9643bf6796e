// torvane-assets icons OUTDIR
//
// Paints the application icon in every size into OUTDIR/F/T as PNG with alpha.

#include "tools/assets/pictures/Icons.h"
#include "tools/assets/pictures/PictureFile.h"

#include <cstdio>
#include <string>

int RunIcons(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: torvane-assets icons OUTDIR\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/F/T";
    if (!MakeFolders(folder))
        return 1;
    for (const cIconSpec& spec : AllIcons()) {
        const cIcon icon = PaintIcon(spec.size);
        if (!WritePngRgba(folder + "/" + spec.name, icon.colour, icon.alpha))
            return 1;
    }
    std::printf("icons: %zu icons in %s\n", AllIcons().size(), folder.c_str());
    return 0;
}
