#pragma once
// Saves that could not be written.
//
// Every save is one atomic replace of its file (Paths.h): when one fails (a
// full or read-only disk, a folder that cannot be written, a file-size limit,
// a folder standing where the file should be), the old file stays as it was
// and the game plays on. The player must still learn that nothing is being
// kept, once: the first failure of a run is said on the standard error stream,
// one line naming the file and the reason, and kept for the shell to show on
// the screen. Later failures of the same run say nothing more.

#include <string>

struct cSaveFailure {
    std::string path;  // the file as named on disk, from the root
    // The reason: an error number of the write, or 0 when a file was in place
    // that could not be read, and was left as it was rather than replaced by
    // a file holding only what the save wrote.
    int error = 0;
};

// Called by the writers when a save fails.
void NoteSaveFailure(const std::string& realPath, int error);

// The failure of this run, the first time it is asked for after it happened;
// false before any failure and ever after the first answer.
bool TakeSaveFailure(cSaveFailure& failure);

// For tests: forgets that a save failed, as if the run began again.
void ForgetSaveFailure();
