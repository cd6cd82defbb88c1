// One copy of the program per user. The first copy holds a lock file in the user's runtime
// folder for as long as it runs and listens on a socket beside it; a copy started later finds
// the lock taken, sends the running copy its message (2037) through the socket and ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace quendal::platform {

class SingleInstance {
  public:
    enum class Outcome : uint8_t {
        First,           // this is the only copy; the lock is held until destruction
        AnotherRunning,  // another copy holds the lock and was sent the message
        Unavailable,     // the folder cannot be used: run without the check
    };

    // `message` is what a later copy sends and the only thing the running copy accepts.
    explicit SingleInstance(uint32_t message = WM_BRING_TO_FRONT) : message_(message) {}
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR when it is set, else /tmp/quendal-<uid> (created private to the user).
    static std::string DefaultFolder();

    Outcome Claim(const std::string& folder);

    // The listening socket while this is the first copy, else -1. Readable when another copy
    // is knocking.
    int ListenFd() const { return listenFd_; }
    // Takes one waiting connection and reads its message, waiting at most `timeoutMs` for the
    // bytes. True only for the expected message; anything else is dropped.
    bool Receive(int timeoutMs);

  private:
    uint32_t message_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketPath_;
};

}  // namespace quendal::platform
