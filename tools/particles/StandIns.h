#pragma once
// Stand-in particle pictures for previews made before the real pictures exist:
// greyscale shapes that match what each picture is meant to show.

#include <string>

// A texture for the picture path (chosen by its file name: a soft spot, a flame
// tongue, a star-shaped spark or a smoke puff; a soft spot for any other name).
unsigned int MakeStandInTexture(const std::string& picturePath);
