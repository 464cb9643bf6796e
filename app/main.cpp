// torvane: the game.

#include "Application.h"

int main(int argc, char** argv)
{
    return RunGame(argc, argv);
}
