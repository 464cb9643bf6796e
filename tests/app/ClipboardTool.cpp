// torvane-clipboard: the desktop's clipboard from the command line, for the
// end-to-end tests (the virtual display has no other program that owns it).
//
//   torvane-clipboard get               prints the clipboard's text (status 1 when empty)
//   torvane-clipboard offer TEXT SECONDS  owns the clipboard with TEXT for that long,
//                                        or until another program takes it over

#include "app/X11Clipboard.h"
#include "platform/Version.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-clipboard get | offer TEXT SECONDS\n"
               "       torvane-clipboard --help | --version\n"
               "get prints the clipboard's text of the display in $DISPLAY (status 1 when it\n"
               "is empty); offer owns the clipboard with TEXT for SECONDS, or until another\n"
               "program takes it over. Status 2: a usage mistake or no display.\n",
               out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredHelpOrVersion(argc, argv, "torvane-clipboard", Usage))
        return 0;
    const bool get = argc == 2 && std::strcmp(argv[1], "get") == 0;
    const bool offer = argc == 4 && std::strcmp(argv[1], "offer") == 0;
    if (!get && !offer) {
        std::fprintf(stderr, "torvane-clipboard: unknown command line:");
        for (int k = 1; k < argc; ++k)
            std::fprintf(stderr, " %s", argv[k]);
        std::fputc('\n', stderr);
        Usage(stderr);
        return 2;
    }
    cX11Clipboard clipboard;
    if (!clipboard.Usable()) {
        std::fputs("torvane-clipboard: no display\n", stderr);
        return 2;
    }
    using tClock = std::chrono::steady_clock;
    if (get) {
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
