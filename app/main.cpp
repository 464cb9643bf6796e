// torvane: the game.

#include "app/Application.h"
#include "platform/Paths.h"

// Calls LetOversizedWritesFail before RunGame, whose result becomes the exit status.
int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    return RunGame(argc, argv);
}
