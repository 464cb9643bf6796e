// torvane-clipboard: the desktop's clipboard from the command line, for the
// end-to-end tests (the virtual display has no other program that owns it).
//
//   torvane-clipboard get               prints the clipboard's text (status 1 when empty)
//   torvane-clipboard offer TEXT SECONDS  owns the clipboard with TEXT for that long,
//                                        or until another program takes it over

#include "app/X11Clipboard.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    cX11Clipboard clipboard;
    if (!clipboard.Usable()) {
        std::fputs("torvane-clipboard: no display\n", stderr);
        return 2;
    }
    using tClock = std::chrono::steady_clock;
    if (argc == 2 && std::strcmp(argv[1], "get") == 0) {
        clipboard.Request();
        std::string text;
        const auto end = tClock::now() + std::chrono::seconds(5);
        cClipboard::eTake take = clipboard.Take(text);
        while (take == cClipboard::eTake::waiting && tClock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            take = clipboard.Take(text);
        }
        if (take != cClipboard::eTake::text)
            return 1;
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "offer") == 0) {
        if (!clipboard.Offer(argv[2]))
            return 1;
        // Ready: the caller may ask now.
        std::printf("offered\n");
        std::fflush(stdout);
        const auto end = tClock::now() + std::chrono::seconds(std::atoi(argv[3]));
        while (clipboard.Owns() && tClock::now() < end) {
            clipboard.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    std::fputs("usage: torvane-clipboard get | offer TEXT SECONDS\n", stderr);
    return 2;
}
