// Whether a match reads and writes the player's files: apart from the match, so that what only
// passes it on (the screens' interface) needs no more of the match than this.
#pragma once

namespace quendal {

// Files: the settings store and "Quendal.sav" are read when the match is made and written when
// it ends. NoFiles: neither is touched (a simulation or a test that must not see the player's
// game).
enum class MatchStorage { Files, NoFiles };

}  // namespace quendal
