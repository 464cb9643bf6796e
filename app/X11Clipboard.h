#pragma once
// The desktop's clipboard on an X display: the CLIPBOARD selection, through a
// connection and a hidden window of its own, so that the window toolkit's
// event loop, which knows nothing of selections, never sees its events.
//
// Offering a text makes the window the selection's owner; other programs then
// ask it for the text, and Pump answers them (as UTF8_STRING, STRING or TEXT,
// and TARGETS). Asking for the clipboard's text sends the owner a request
// whose answer a later Pump (or Take) reads; an owner that does not answer in
// time counts as an empty clipboard. Texts large enough to need the
// incremental transfer are not taken (a level's code is a hundred bytes).
// Nothing here blocks.

#include "stage/Clipboard.h"

#include <string>

typedef struct _XDisplay Display;

class cX11Clipboard : public cClipboard {
public:
    // The connection to the display named (null: $DISPLAY); Usable() tells
    // whether it was made.
    explicit cX11Clipboard(const char* displayName = nullptr);
    ~cX11Clipboard() override;
    cX11Clipboard(const cX11Clipboard&) = delete;
    cX11Clipboard& operator=(const cX11Clipboard&) = delete;

    bool Usable() const { return display != nullptr; }

    bool Offer(const std::string& text) override;
    void Request() override;
    eTake Take(std::string& text) override;

    // Answers what other programs asked of the selection, and takes the answer
    // to a request. Once a frame.
    void Pump();

    // Whether this window owns the clipboard now.
    bool Owns() const { return owned; }

private:
    void Answer(const void* event);
    void Received(const void* event);

    Display* display = nullptr;
    unsigned long window = 0;
    unsigned long clipboardAtom = 0, utf8Atom = 0, stringAtom = 0, textAtom = 0, targetsAtom = 0, propertyAtom = 0;
    std::string offered;  // what the window gives while it owns the clipboard
    bool owned = false;
    enum class eRequest { none, waiting, triedString, done } request = eRequest::none;
    std::string received;
    bool receivedText = false;
};

// For the game: a clipboard on the display of the current GL context, made
// the screens' (SetDesktopClipboard) when the display takes the connection;
// and its Pump, once a frame. Closed with the process.
void InstallDesktopClipboard();
void PumpDesktopClipboard();
