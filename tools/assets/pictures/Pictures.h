#pragma once
// The list of every picture of the game folder's F/T, with its size and the
// function that paints it. Each painter is a pure function of its canvas size
// and, for a picture with words, of the language its words are looked up in
// (TrUtf8, platform/Language.h): the same bytes on every run, in any order, on
// any number of threads. A picture with words is painted once in French into
// F/T and once in every other language into its folder (F/T/en).

#include "tools/assets/pictures/Canvas.h"

#include <vector>

// Marks the pictures that hold words.
constexpr bool kWords = true;

struct cPictureSpec {
    const char* name;  // file name in F/T, UTF-8
    int width;
    int height;
    void (*paint)(cCanvas& canvas);
    bool words = false;  // painted in every language
};

const std::vector<cPictureSpec>& AllPictures();

// The painters, by the screens that show them.
void PaintFont(cCanvas& c);
void PaintFontLatin1(cCanvas& c);
void PaintStudio(cCanvas& c);
void PaintPresents(cCanvas& c);
void PaintTitle(cCanvas& c);
void PaintPlay(cCanvas& c);
void PaintOptions(cCanvas& c);
void PaintHelpFace(cCanvas& c);
void PaintQuit(cCanvas& c);
void PaintChoice(cCanvas& c);
void PaintLevel(cCanvas& c);
void PaintLeftArrow(cCanvas& c);
void PaintRightArrow(cCanvas& c);
void PaintCongratulations(cCanvas& c);
void PaintHelpText(cCanvas& c);
void PaintBackground(cCanvas& c);

void PaintFloor0(cCanvas& c);
void PaintFloor1(cCanvas& c);
void PaintFloor2(cCanvas& c);
void PaintFloor3(cCanvas& c);
void PaintFloor4(cCanvas& c);
void PaintFloor5(cCanvas& c);
void PaintWall0(cCanvas& c);
void PaintWall1(cCanvas& c);
void PaintWall2(cCanvas& c);
void PaintWall3(cCanvas& c);
void PaintWall4(cCanvas& c);
void PaintWall5(cCanvas& c);
void PaintWall6(cCanvas& c);
void PaintWall7(cCanvas& c);
void PaintBall0(cCanvas& c);
void PaintBall1(cCanvas& c);
void PaintBall2(cCanvas& c);
void PaintBall3(cCanvas& c);
void PaintCube0(cCanvas& c);
void PaintCube1(cCanvas& c);
void PaintCube2(cCanvas& c);
void PaintCube3(cCanvas& c);
void PaintBrick(cCanvas& c);

void PaintRoomLeft(cCanvas& c);
void PaintRoomRight(cCanvas& c);
void PaintRoomDown(cCanvas& c);
void PaintRoomFront(cCanvas& c);
void PaintWallShade(cCanvas& c);
void PaintGlow(cCanvas& c);
void PaintReflection(cCanvas& c);

void PaintSpot(cCanvas& c);
void PaintFlame(cCanvas& c);
void PaintSpark(cCanvas& c);
void PaintSmoke(cCanvas& c);
