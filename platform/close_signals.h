// The signals that ask the program to end: each ends it in order, the game stored, as the
// window's close button would. Their handler only notes the signal (in a pipe and a flag, all a
// handler may safely do); the backend turns it into a close request.
//
// SIGPIPE and SIGXFSZ are ignored instead: a write to a closed pipe or past a file size limit
// then fails with its error (EPIPE, EFBIG), which the writer reports, rather than ending the
// program before the game is stored.
#pragma once

namespace quendal::platform {

// SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU.
inline constexpr int kCloseSignalCount = 7;
extern const int kCloseSignals[kCloseSignalCount];

// Ignores SIGPIPE and SIGXFSZ for the whole process.
void IgnoreWriteSignals();

// Installs the handler for the close signals (once; true when they are handled).
bool InstallCloseSignals();
// Puts back what was there before.
void RemoveCloseSignals();
// The pipe's reading end (non-blocking; each byte is a signal's number), -1 when not installed.
int CloseSignalFd();
// The signal that came first since the last call and was not taken yet, 0 for none; drains the
// pipe. Safe to call often: no system call unless a signal came.
int TakeCloseSignal();

}  // namespace quendal::platform
