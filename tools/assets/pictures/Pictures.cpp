/*
 * Ties each texture's file name to its canvas size and the function that paints it. The picture
 * run makes a canvas of that size, hands it to the painter and saves it under the name; entries
 * marked kWords are painted again for the English folder. The position in the list identifies a
 * picture during a run: work, kept canvases and contact sheet slots all go by it.
 */
#include "tools/assets/pictures/Pictures.h"

// The list is built on the first call, which the language guarantees to happen once even with
// several threads, and the same vector is returned from then on, so callers may keep the reference
// and its indexes. A reordering changes the order of work and the contact sheet but not what is
// painted: index 8, down.jpg, sits in the second slot of the second row of seven.
const std::vector<cPictureSpec>& AllPictures()
{
    // The slowest first, so that the workers finish together.
    // One entry a line, as the build reads them.
    // clang-format off
    static const std::vector<cPictureSpec> pictures{
        {"Torvane.jpg", 1024, 512, PaintTitle},
        {"Texte.jpg", 1024, 1024, PaintHelpText, kWords},
        {"Font.jpg", 1024, 1024, PaintFont},
        {"FontLatin1.jpg", 1024, 512, PaintFontLatin1},
        {"Orlen.jpg", 1024, 512, PaintStudio},
        {"Presente.jpg", 1024, 512, PaintPresents, kWords},
        {"left.jpg", 512, 512, PaintRoomLeft},
        {"right.jpg", 512, 512, PaintRoomRight},
        {"down.jpg", 512, 512, PaintRoomDown},
        {"front.jpg", 512, 512, PaintRoomFront},
        {"Floor0.jpg", 512, 512, PaintFloor0},
        {"Floor1.jpg", 512, 512, PaintFloor1},
        {"Floor2.jpg", 512, 512, PaintFloor2},
        {"Floor3.jpg", 512, 512, PaintFloor3},
        {"Floor4.jpg", 512, 512, PaintFloor4},
        {"Floor5.jpg", 512, 512, PaintFloor5},
        {"Wall0.jpg", 512, 512, PaintWall0},
        {"Wall1.jpg", 512, 512, PaintWall1},
        {"Wall2.jpg", 512, 512, PaintWall2},
        {"Wall3.jpg", 512, 512, PaintWall3},
        {"Wall4.jpg", 512, 512, PaintWall4},
        {"Wall5.jpg", 512, 512, PaintWall5},
        {"Wall6.jpg", 512, 512, PaintWall6},
        {"Wall7.jpg", 512, 512, PaintWall7},
        {"Mousse.jpg", 512, 512, PaintBackground},
        {"Partie.jpg", 512, 256, PaintPlay, kWords},
        {"Options.jpg", 512, 256, PaintOptions, kWords},
        {"Aide.jpg", 512, 256, PaintHelpFace, kWords},
        {"Quitter.jpg", 512, 256, PaintQuit, kWords},
        {"ChoixPartie.jpg", 512, 256, PaintChoice, kWords},
        {"Félicitations.jpg", 512, 256, PaintCongratulations, kWords},
        {"Niveau.jpg", 256, 128, PaintLevel, kWords},
        {"LeftArrow.jpg", 128, 64, PaintLeftArrow},
        {"RightArrow.jpg", 128, 64, PaintRightArrow},
        {"Ball0.jpg", 512, 256, PaintBall0},
        {"Ball1.jpg", 512, 256, PaintBall1},
        {"Ball2.jpg", 512, 256, PaintBall2},
        {"Ball3.jpg", 512, 256, PaintBall3},
        {"Cube0.jpg", 256, 256, PaintCube0},
        {"Cube1.jpg", 256, 256, PaintCube1},
        {"Cube2.jpg", 256, 256, PaintCube2},
        {"Cube3.jpg", 256, 256, PaintCube3},
        {"Brick.jpg", 512, 64, PaintBrick},
        {"Smoke.jpg", 128, 128, PaintWallShade},
        {"lightmap.jpg", 128, 128, PaintGlow},
        {"Envroll.jpg", 256, 256, PaintReflection},
        {"Particule.jpg", 128, 128, PaintSpot},
        {"Flamme.jpg", 128, 128, PaintFlame},
        {"Etincelle.jpg", 128, 128, PaintSpark},
        {"Fumee.jpg", 128, 128, PaintSmoke},
    };
    // clang-format on
    return pictures;
}
