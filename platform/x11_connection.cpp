#include "platform/x11_connection.h"

#include <X11/Xlib.h>

namespace quendal::platform {
namespace {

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

void StopWatchingX11Connection() {
    gLost = nullptr;
    gContext = nullptr;
    if (!gWatching) return;
    XSetIOErrorHandler(gXlibHandler);
    gWatching = false;
}

}  // namespace quendal::platform
