#include "progress/sound.h"

namespace quendal {

SoundTable DefaultSoundTable() {
    // Events: new hand, card dealt, fold, chips, check, human wins (after 11), human wins the
    // game (before 7), follows 6, match starts, all in, showdown, human wins a pot, human won the
    // game, follows 12, human eliminated, follows 14.
    return SoundTable{{
        {151, 152, 153, 154, 155, 156, 157, 158, 159, 162, 165, 168, 171, 0, 175, 0},
        {151, 152, 153, 154, 155, 156, 157, 158, 160, 163, 166, 169, 172, 0, 176, 0},
        {151, 152, 153, 154, 155, 156, 157, 158, 161, 164, 167, 170, 173, 174, 177, 178},
    }};
}

void SoundSlots::Play(int32_t event, int32_t mode, int32_t gameLevel, int32_t soundOn,
                      SoundPlayer* player) {
    if (event == kSoundFlush) {
        if (pending_ > 0 && soundOn != 0 && player) player->PlayAndWait(pending_);
        pending_ = -1;
        return;
    }
    if (event < 0 || event >= kSoundEventCount) return;
    const size_t set = gameLevel == 1 || gameLevel == 2 ? static_cast<size_t>(gameLevel) : 0;
    const int32_t resource = table_[set][static_cast<size_t>(event)];
    if (resource == 0 || soundOn == 0) return;
    switch (mode) {
        case SoundMode::Wait:
            if (player) player->PlayAndWait(resource);
            break;
        case SoundMode::Background:
            if (player) player->PlayInBackground(resource);
            break;
        case SoundMode::Deferred:
            pending_ = resource;
            break;
        default:
            break;
    }
}

}  // namespace quendal
