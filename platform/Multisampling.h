#pragma once
// Whether the game's window asks for a multisampled buffer: "Multisampling" in
// section "Options" of the options file, beside "Resolution". "1" asks for it,
// "0" does not.
//
// A software renderer pays for every sample of every pixel, which makes each
// frame several times dearer, so without the key (a file written before the
// key existed, or by hand) the renderer decides: smoothed edges on a graphics
// card, none on a software renderer. torvane-setup decides the same way the
// first time it runs (and writes the key; the player can change it there).

#include <string>

enum class eMultisampling { unset, off, on };

constexpr const char* kMultisamplingSection = "Options";
constexpr const char* kMultisamplingKey = "Multisampling";

// The key as the options file at path holds it: "1" on, "0" off, anything else
// (or nothing) unset.
eMultisampling ReadMultisampling(const char* path);

// What the game does with the value read: "1" on, "0" off, and without the key
// what MultisamplingFor(renderer) chooses.
bool MultisamplingWanted(eMultisampling value, const char* renderer);

// Writes the key ("1" or "0"), keeping the rest of the file; false when the file
// could not be written (it is then left as it was).
bool SaveMultisampling(bool on, const char* path);

// True for the names Mesa gives its software rasterisers in GL_RENDERER
// ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
// "swrast"), compared without case. An empty or missing name counts as
// software: nothing says a graphics card is there to pay for the samples.
bool IsSoftwareRenderer(const char* renderer);

// The value chosen without the key: on for a hardware renderer, off for a
// software one.
inline bool MultisamplingFor(const char* renderer)
{
    return !IsSoftwareRenderer(renderer);
}
