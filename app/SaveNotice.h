#pragma once
// What the player sees when a save fails: a short notice at the bottom of the
// window, drawn by the shell over whatever screen shows, for a few seconds,
// once a run (platform/SaveFailure.h decides when). Its texts are here alone.

#include "platform/SaveFailure.h"

#include <string>

// How long the notice stays, the last half second fading out.
constexpr int kSaveNoticeMs = 5000;

// The notice's two lines, in Latin-1 for the game's font: what failed, with the
// file's name, and why.
struct cSaveNoticeText {
    std::string title;   // "Sauvegarde impossible : Niveaux.ini"
    std::string reason;  // "disque plein"
};
cSaveNoticeText SaveNoticeText(const cSaveFailure& failure);

// After a screen's Draw, before the swap: takes the failure of the run when
// there is one and draws its notice over the frame, for kSaveNoticeMs from its
// first frame. width and height are the window's. Leaves the GL state as the
// screens expect it (the fixed state, the window's projection).
void DrawSaveNotice(int width, int height);

// For tests: forgets the notice of this run, as if the run began again.
void ResetSaveNotice();
