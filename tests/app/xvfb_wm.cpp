// xvfb-wm: the least window manager a full-screen test needs, for a bare Xvfb server. A program
// asks for full screen the standard way, with a _NET_WM_STATE message to the root window that
// only a window manager acts on; this one does, and nothing else: windows are mapped and
// configured exactly as they ask (no frames, no placement), and a window switched to full screen
// covers the screen until it is switched back to the place and size it had. It says so the
// standard way too (_NET_SUPPORTING_WM_CHECK, _NET_SUPPORTED), as programs look for that first.
//
//   xvfb-wm       (on $DISPLAY; prints "ready" once it manages the screen, ends with the server)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>

namespace {

struct Placement {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
};

bool gOtherManager = false;

int OnStartError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) gOtherManager = true;
    return 0;
}

// A window that went away under our feet is no fault of ours.
int OnError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xvfb-wm: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XSetErrorHandler(OnStartError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (gOtherManager) {
        std::fprintf(stderr, "xvfb-wm: another window manager runs\n");
        return 1;
    }
    XSetErrorHandler(OnError);
    const Atom wmState = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // A window of our own that names itself, named by the root: a manager runs; and what it does.
    const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window w : {root, check}) {
        XChangeProperty(display, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    }
    const Atom supported[] = {wmState, fullScreen};
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 2);
    XSync(display, False);
    std::map<Window, Placement> before;  // windows in full screen, and where they were
    std::puts("ready");
    std::fflush(stdout);

    for (;;) {
        XEvent e;
        XNextEvent(display, &e);  // ends the program when the server goes
        switch (e.type) {
            case MapRequest:
                XMapWindow(display, e.xmaprequest.window);
                break;
            case ConfigureRequest: {
                const XConfigureRequestEvent& r = e.xconfigurerequest;
                XWindowChanges changes{};
                changes.x = r.x;
                changes.y = r.y;
                changes.width = r.width;
                changes.height = r.height;
                changes.border_width = r.border_width;
                changes.sibling = r.above;
                changes.stack_mode = r.detail;
                XConfigureWindow(display, r.window, unsigned(r.value_mask), &changes);
                break;
            }
            case DestroyNotify:
                before.erase(e.xdestroywindow.window);
                break;
            case ClientMessage: {
                const XClientMessageEvent& m = e.xclient;
                if (m.message_type != wmState || m.format != 32) break;
                if (Atom(m.data.l[1]) != fullScreen && Atom(m.data.l[2]) != fullScreen) break;
                const Window w = m.window;
                const bool isFull = before.count(w) != 0;
                const long action = m.data.l[0];  // 0 remove, 1 add, 2 toggle
                const bool wantFull = action == 2 ? !isFull : action == 1;
                if (wantFull && !isFull) {
                    XWindowAttributes a;
                    if (!XGetWindowAttributes(display, w, &a)) break;
                    before[w] = {a.x, a.y, unsigned(a.width), unsigned(a.height)};
                    XMoveResizeWindow(display, w, 0, 0, unsigned(DisplayWidth(display, screen)),
                                      unsigned(DisplayHeight(display, screen)));
                    XChangeProperty(display, w, wmState, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
                } else if (!wantFull) {
                    // A window mapped in full screen has no earlier place here: its program
                    // gives the size it wants itself.
                    if (isFull) {
                        const Placement p = before[w];
                        before.erase(w);
                        XMoveResizeWindow(display, w, p.x, p.y, p.width, p.height);
                    }
                    XDeleteProperty(display, w, wmState);
                }
                XFlush(display);
                break;
            }
            default:
                break;
        }
    }
}
