// One copy of the program per user. The first copy holds a lock file in a folder private to the
// user for as long as it runs and listens on a socket beside it; a copy started later finds the
// lock taken, sends the running copy its message (2037) through the socket and ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace quendal::platform {

class SingleInstance {
  public:
    enum class Outcome : uint8_t {
        First,           // this is the only copy; the lock is held until destruction
        AnotherRunning,  // another copy holds the lock and was sent the message
        Unavailable,     // no folder could hold the lock (Problem() says why)
    };

    // A folder the lock may go in. The folders of `path` below `base` are made (private to the
    // user) when they are missing; with no `base`, none is.
    struct Candidate {
        std::string path;
        std::string base;
    };

    // `message` is what a later copy sends and the only thing the running copy accepts.
    explicit SingleInstance(uint32_t message = WM_BRING_TO_FRONT) : message_(message) {}
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Best first: $XDG_RUNTIME_DIR when it names an absolute path (never made: the session
    // makes it), then `tmp`/quendal-<uid>, then $HOME/.cache/quendal/run. Each must be a real
    // folder (not a link) of the user's that nobody else can enter; one that is not is passed
    // over, so an unusable runtime folder or a planted /tmp entry never leaves us unlocked.
    static std::vector<Candidate> CandidateFolders(const std::string& tmp = "/tmp");

    // Claims the lock in the first of CandidateFolders(tmp) that can hold it.
    Outcome ClaimForUser(const std::string& tmp = "/tmp");
    // Claims the lock in `folder` alone (made private to the user when it is missing).
    Outcome Claim(const std::string& folder);
    // After Unavailable: why each folder tried could not be used.
    const std::string& Problem() const { return problem_; }

    // The listening socket while this is the first copy, else -1. Readable when another copy
    // is knocking.
    int ListenFd() const { return listenFd_; }
    // Takes one waiting connection and reads its message, waiting at most `timeoutMs` for the
    // bytes. True only for the expected message; anything else is dropped.
    bool Receive(int timeoutMs);

  private:
    // Unavailable with `why` when the folder cannot be used; other outcomes are final.
    Outcome ClaimIn(const Candidate& folder, std::string& why);

    uint32_t message_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketPath_;
    std::string problem_;
};

// What a copy does after its claim. Without the lock it does not start: run unchecked, two
// copies could share one data folder and the idle one write its older state over the other's.
enum class StartDecision : uint8_t {
    Run,     // the only copy
    Leave,   // the running copy was told to come forward: end quietly
    Refuse,  // no lock to be had: say so and end with an error
};
StartDecision DecideStart(SingleInstance::Outcome outcome);

}  // namespace quendal::platform
