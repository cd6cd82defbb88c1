// The program's own bitmaps and waves by resource number (see resource_entry.h for how they get
// into the program). A number the program has no resource for answers "missing".
#pragma once

#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "platform/wave.h"

namespace quendal::platform {

// The bitmap at its stored size, or nullptr when there is no such bitmap.
std::unique_ptr<Image> LoadBitmapResource(int32_t id);

// The wave (pointing into the program's own data), or false when there is no such wave or it is
// not a PCM wave.
bool LoadWaveResource(int32_t id, WaveInfo& out);

}  // namespace quendal::platform
