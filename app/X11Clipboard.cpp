/*
 * Gives and fetches clipboard text over a separate X connection by polling. Pump drains the event
 * queue: a request from another program goes to Answer, a reply to our own goes to Received, and a
 * clear event ends ownership. A fetch starts in Request, moves through the states of `request` as
 * replies arrive, and is collected with Take. Pump, or Take which calls it, must keep being
 * called, or neither side's transfer completes.
 */
#include "app/X11Clipboard.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

std::unique_ptr<cX11Clipboard> desktop;

}  // namespace

void InstallDesktopClipboard()
{
    Display* shown = glXGetCurrentDisplay();
    desktop = std::make_unique<cX11Clipboard>(shown ? DisplayString(shown) : nullptr);
    if (desktop->Usable()) {
        SetDesktopClipboard(desktop.get());
    } else {
        // The registration is cleared before the object goes, so no pointer to a destroyed
        // clipboard stays behind.
        SetDesktopClipboard(nullptr);
        desktop.reset();
    }
}

void PumpDesktopClipboard()
{
    if (desktop)
        desktop->Pump();
}

cX11Clipboard::cX11Clipboard(const char* displayName)
{
    display = XOpenDisplay(displayName);
    if (!display)
        return;
    // Never mapped: it serves as the selection's owner and as the place where replies are put.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
    utf8Atom = XInternAtom(display, "UTF8_STRING", False);
    stringAtom = XA_STRING;
    textAtom = XInternAtom(display, "TEXT", False);
    targetsAtom = XInternAtom(display, "TARGETS", False);
    propertyAtom = XInternAtom(display, "TORVANE_CLIPBOARD", False);
    XFlush(display);
}

cX11Clipboard::~cX11Clipboard()
{
    if (!display)
        return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

bool cX11Clipboard::Offer(const std::string& text)
{
    if (!display)
        return false;
    // Kept as a copy because requests arrive after this call has returned, and each is answered
    // from it.
    offered = text;
    XSetSelectionOwner(display, clipboardAtom, window, CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who owns the selection now.
    owned = XGetSelectionOwner(display, clipboardAtom) == window;
    XFlush(display);
    return owned;
}

void cX11Clipboard::Request()
{
    received.clear();
    receivedText = false;
    if (!display) {
        request = eRequest::done;
        return;
    }
    // A waiting clear event must be handled first, or `owned` could still be true after another
    // program took the clipboard and the old text would be returned.
    Pump();
    if (owned) {
        // Our own text: no need to ask ourselves across the display.
        received = offered;
        receivedText = true;
        request = eRequest::done;
        return;
    }
    // With no owner nobody would reply; going straight to done lets Take report empty at once.
    if (XGetSelectionOwner(display, clipboardAtom) == None) {
        request = eRequest::done;
        return;
    }
    // Removes anything an earlier transfer left, so that it cannot be read as this reply.
    XDeleteProperty(display, window, propertyAtom);
    XConvertSelection(display, clipboardAtom, utf8Atom, propertyAtom, window, CurrentTime);
    XFlush(display);
    request = eRequest::waiting;
}

cClipboard::eTake cX11Clipboard::Take(std::string& text)
{
    Pump();
    if (request == eRequest::waiting || request == eRequest::triedString)
        return eTake::waiting;
    // receivedText decides, not the length, so an empty string that was received still counts as
    // text. The result stays available to further calls until the next Request.
    if (request == eRequest::none || !receivedText)
        return eTake::empty;
    text = received;
    return eTake::text;
}

void cX11Clipboard::Pump()
{
    if (!display)
        return;
    // XNextEvent blocks on an empty queue, so XPending is checked before each event.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case SelectionRequest:
            Answer(&event);
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == clipboardAtom)
                owned = false;
            break;
        case SelectionNotify:
            Received(&event);
            break;
        default:
            break;
        }
    }
}

void cX11Clipboard::Answer(const void* raw)
{
    const XSelectionRequestEvent& asked = static_cast<const XEvent*>(raw)->xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = asked.display;
    reply.requestor = asked.requestor;
    reply.selection = asked.selection;
    reply.target = asked.target;
    reply.time = asked.time;
    // Old clients ask with no property: the target names the property then.
    const Atom property = asked.property != None ? asked.property : asked.target;
    // None tells the requestor it was refused. It is replaced only once data has been written, so
    // unknown targets, or a request after ownership was lost, still get a reply. For TEXT the
    // owner picks the encoding, and the property's type names it as STRING.
    reply.property = None;
    if (owned && asked.selection == clipboardAtom) {
        if (asked.target == targetsAtom) {
            const Atom targets[] = {static_cast<Atom>(targetsAtom), static_cast<Atom>(utf8Atom),
                                    static_cast<Atom>(stringAtom), static_cast<Atom>(textAtom)};
            XChangeProperty(display, asked.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 4);
            reply.property = property;
        } else if (asked.target == utf8Atom || asked.target == stringAtom || asked.target == textAtom) {
            // The codes are ASCII, the same bytes in every one of these.
            XChangeProperty(display, asked.requestor, property,
                            asked.target == textAtom ? static_cast<Atom>(stringAtom) : asked.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
            reply.property = property;
        }
    }
    // Sent after the property is written, because the requestor reads the property as soon as this
    // event arrives.
    XSendEvent(display, asked.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

void cX11Clipboard::Received(const void* raw)
{
    const XSelectionEvent& notice = static_cast<const XEvent*>(raw)->xselection;
    // Replies nobody is waiting for must not overwrite a finished result.
    if (notice.selection != clipboardAtom || request == eRequest::none || request == eRequest::done)
        return;
    if (notice.property == None) {
        // No UTF-8 from this owner: try plain text once.
        if (request == eRequest::waiting) {
            XConvertSelection(display, clipboardAtom, stringAtom, propertyAtom, window, CurrentTime);
            XFlush(display);
            request = eRequest::triedString;
        } else {
            // STRING was refused too; receivedText is still false, so Take reports empty.
            request = eRequest::done;
        }
        return;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The length is counted in four-byte units: 65536 x 4 = 262144 bytes.
    constexpr long kMostWords = 1 << 16;  // 256 kB: far more than a level's code
    if (XGetWindowProperty(display, window, propertyAtom, 0, kMostWords, True, AnyPropertyType, &type, &format, &items,
                           &left, &data) == Success &&
        data != nullptr && format == 8 && type != XInternAtom(display, "INCR", False)) {
        received.assign(reinterpret_cast<const char*>(data), items);
        receivedText = true;
    }
    // Freed outside the condition, since a reply of the wrong format or type also allocates.
    if (data)
        XFree(data);
    // Done even when the data was rejected, so that Take stops waiting and reports empty.
    request = eRequest::done;
}
