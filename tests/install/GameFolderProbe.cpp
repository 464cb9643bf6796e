// Stands in for an installed program of the game: copied beside the installed
// programs, it enters the game folder as they do and reports where it landed and
// where the player's files go. With "play" it also writes what a volume change
// and a played level write, through the same calls the game uses.

#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/PlayerFolders.h"
#include "platform/Profile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    const bool entered = EnterGameFolder();
    char here[4096] = {};
    if (!getcwd(here, sizeof here - 1))
        here[0] = '\0';
    std::printf("entered=%d\nfolder=%s\nplayer=%d\nconfig=%s\ndata=%s\n", entered ? 1 : 0, here,
                UsingPlayerFolders() ? 1 : 0, UsedConfigFolder().c_str(), UsedDataFolder().c_str());
    std::printf("volume=%d\n", ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"));
    for (const std::string& name : ListFiles("./Levels/*.niv")) {
        std::string contents;
        ReadWholeFile("./Levels/" + name, contents);
        std::printf("set=%s %zu\n", name.c_str(), contents.size() / 192);
    }
    if (argc > 1 && std::strcmp(argv[1], "play") == 0) {
        const bool volume = ProfileWriteString("Music", "Volume", "3", "./F/I/Options.ini");
        const bool progress = ProfileWriteString("Perso", "Max", "1", "./F/I/Niveaux.ini");
        std::printf("written=%d\n", volume && progress ? 1 : 0);
    }
    return entered ? 0 : 1;
}
