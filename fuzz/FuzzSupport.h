#pragma once
// What every fuzz target shares: a private working folder holding the game's
// data folders, the fuzz input written there as a file, and the check that stops
// a run when a reader breaks one of its promises.

#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh folder the working folder, with F/I, F/T, F/W, F/M and Levels
// inside; in /dev/shm when there is one, so that writing each input costs no
// disk. Removed when the process ends. Safe to call for every input: only the
// first call does anything.
void EnterFuzzFolder();

// Replaces the file at path (relative to the working folder) with bytes.
void WriteInput(const char* path, const std::string& bytes);
void WriteInput(const char* path, const uint8_t* data, size_t size);

// The fuzz corpus and artifact folders must be given to a target as absolute
// paths: the first input moves the process into its own folder.

// Reports a broken promise through the sanitizer (so it shows even when the run
// hides the target's own output) and aborts: libFuzzer keeps the input.
[[noreturn]] void FuzzFailure(const char* file, int line, const char* condition);

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFailure(__FILE__, __LINE__, #condition);                                                               \
    } while (0)
