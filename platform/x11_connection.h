// The one piece of the SDL backend that speaks to Xlib itself (kept apart: Xlib's header defines
// names such as Window and None that clash with ours). When the X server goes away, Xlib calls its
// I/O error handler and then ends the process with exit(); no event of SDL's says so first.
#pragma once

struct SDL_Window;

namespace quendal::platform {

// From now on a lost X connection calls `lost(context)` first, then Xlib's own handler (which
// says so on standard error and ends the process). Once per process; StopWatchingX11Connection
// puts Xlib's handler back.
void WatchX11Connection(void (*lost)(void* context), void* context);
void StopWatchingX11Connection();

// Full screen on X11 is the window manager's to grant. Whether one runs that says it can (the
// standard _NET_SUPPORTING_WM_CHECK and _NET_SUPPORTED of the root window): without one, a full
// screen request changes nothing but SDL's own idea of the window's size. True for a window
// that is not on X11.
bool X11CanFullScreen(SDL_Window* window);
// Whether the window manager has made the window full screen (its _NET_WM_STATE says so),
// waiting up to `waitMs` for it. True for a window that is not on X11.
bool X11IsFullScreen(SDL_Window* window, int waitMs);

}  // namespace quendal::platform
