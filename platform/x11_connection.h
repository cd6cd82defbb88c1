// The one piece of the SDL backend that speaks to Xlib itself (kept apart: Xlib's header defines
// names such as Window and None that clash with ours). When the X server goes away, Xlib calls its
// I/O error handler and then ends the process with exit(); no event of SDL's says so first.
#pragma once

namespace quendal::platform {

// From now on a lost X connection calls `lost(context)` first, then Xlib's own handler (which
// says so on standard error and ends the process). Once per process; StopWatchingX11Connection
// puts Xlib's handler back.
void WatchX11Connection(void (*lost)(void* context), void* context);
void StopWatchingX11Connection();

}  // namespace quendal::platform
