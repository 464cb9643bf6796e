#pragma once
// The desktop's clipboard, for a screen that shares a line of text (the
// workshop's level codes). The window toolkit has none: the shell installs one
// where the display offers it, and a screen does without when none is there.
// Nothing here waits for another program: a request is answered in a later
// frame, or not at all.

#include <string>

class cClipboard {
public:
    virtual ~cClipboard() = default;

    // Puts a text (UTF-8) on the clipboard: other programs paste it from now on.
    // False when the display refused.
    virtual bool Offer(const std::string& text) = 0;

    // Asks for the clipboard's text; Take answers once it has come.
    virtual void Request() = 0;

    enum class eTake {
        waiting,  // asked, no answer yet
        text,     // the text is given (UTF-8)
        empty,    // nothing to paste: no owner, no text, or no answer in time
    };
    virtual eTake Take(std::string& text) = 0;
};

// The clipboard the shell installed, or null: none on this display.
cClipboard* DesktopClipboard();

// For the shell (and the tests): the clipboard the screens use from now on, not
// owned; null for none.
void SetDesktopClipboard(cClipboard* clipboard);
