// torvane: the game.

#include "Application.h"
#include "Paths.h"

int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    return RunGame(argc, argv);
}
