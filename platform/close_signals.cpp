/*
 * Turns signals that would by default end the process into an event a loop can wait for. The
 * handler notes the signal's number and writes a byte to a pipe, which makes CloseSignalFd
 * readable; TakeCloseSignal then gives the number and empties the pipe.
 */
#include "platform/close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace quendal::platform {

const int kCloseSignals[kCloseSignalCount] = {SIGTERM, SIGINT,  SIGHUP, SIGUSR1,
                                              SIGUSR2, SIGALRM, SIGXCPU};

namespace {

int gPipe[2] = {-1, -1};
volatile sig_atomic_t gPending = 0;
struct sigaction gOld[kCloseSignalCount];

void OnCloseSignal(int sig) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    if (gPending == 0) gPending = sig;
    const char c = char(sig);
    if (gPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = write(gPipe[1], &c, 1);
    }
    errno = saved;
}

}  // namespace

void IgnoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool InstallCloseSignals() {
    // Installing twice would save OnCloseSignal itself as the old handler.
    if (gPipe[0] >= 0) return true;
    // Non-blocking, so that a full pipe can't stall the handler and the draining read ends once
    // the pipe is empty.
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = OnCloseSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(kCloseSignals[i], &sa, &gOld[i]);
    }
    return true;
}

void RemoveCloseSignals() {
    if (gPipe[0] < 0) return;
    // The old handlers go back first, so that OnCloseSignal doesn't write to a closed descriptor.
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        sigaction(kCloseSignals[i], &gOld[i], nullptr);
    }
    close(gPipe[0]);
    close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gPending = 0;
}

int CloseSignalFd() {
    return gPipe[0];
}

int TakeCloseSignal() {
    if (gPending == 0) return 0;
    const int sig = gPending;
    gPending = 0;
    char buffer[64];
    while (gPipe[0] >= 0 && read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    return sig;
}

}  // namespace quendal::platform
