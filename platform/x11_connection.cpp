#include "platform/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace quendal::platform {
namespace {

// SDL's X connection and the window's X id; false when the window is not on X11.
bool X11WindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// The atoms of a property (empty when it is missing or of another type).
std::vector<Atom> AtomsOf(Display* display, Window w, Atom property) {
    std::vector<Atom> atoms;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, property, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* list = reinterpret_cast<const Atom*>(data);
            atoms.assign(list, list + count);
        }
        XFree(data);
    }
    return atoms;
}

// The window a property names (0 when missing).
Window WindowOf(Display* display, Window w, Atom property) {
    Window found = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1) {
            found = *reinterpret_cast<const Window*>(data);
        }
        XFree(data);
    }
    return found;
}

bool Contains(const std::vector<Atom>& atoms, Atom atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// A window named by a property may be gone: its error is no fault of the program's.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

void (*gLost)(void*) = nullptr;
void* gContext = nullptr;
XIOErrorHandler gXlibHandler = nullptr;
bool gWatching = false;

int OnConnectionLost(Display* display) {
    // Once: whatever the callback does must not run again if it touches the display itself.
    void (*lost)(void*) = gLost;
    gLost = nullptr;
    if (lost) lost(gContext);
    return gXlibHandler ? gXlibHandler(display) : 0;
}

}  // namespace

void WatchX11Connection(void (*lost)(void* context), void* context) {
    gLost = lost;
    gContext = context;
    if (gWatching) return;
    gXlibHandler = XSetIOErrorHandler(&OnConnectionLost);
    gWatching = true;
}

bool X11CanFullScreen(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11WindowOf(window, display, xwindow)) return true;
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    XErrorHandler sdlHandler = XSetErrorHandler(IgnoreError);
    // A running manager names a window of its own that names itself again; a stale property
    // left by one that ended names a window that is gone (or is not its own).
    const Window manager = WindowOf(display, root, check);
    const bool alive = manager != 0 && WindowOf(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(sdlHandler);
    if (!alive) return false;
    const std::vector<Atom> supported =
        AtomsOf(display, root, XInternAtom(display, "_NET_SUPPORTED", False));
    return Contains(supported, XInternAtom(display, "_NET_WM_STATE", False)) &&
           Contains(supported, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

bool X11IsFullScreen(SDL_Window* window, int waitMs) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11WindowOf(window, display, xwindow)) return true;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const Uint64 end = SDL_GetTicks64() + Uint64(std::max(waitMs, 0));
    for (;;) {
        XSync(display, False);
        if (Contains(AtomsOf(display, xwindow, state), fullScreen)) return true;
        if (SDL_GetTicks64() >= end) return false;
        SDL_Delay(10);
    }
}

void StopWatchingX11Connection() {
    gLost = nullptr;
    gContext = nullptr;
    if (!gWatching) return;
    XSetIOErrorHandler(gXlibHandler);
    gWatching = false;
}

}  // namespace quendal::platform
