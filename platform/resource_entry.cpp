#include "platform/resource_entry.h"

namespace quendal::platform {
namespace {

const ResourceEntry* gEntries = nullptr;
size_t gCount = 0;

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) {
    gEntries = entries;
    gCount = entries ? count : 0;
}

const ResourceEntry* FindResource(int32_t id) {
    // About a hundred entries, looked up when a screen loads its bitmaps: a plain scan will do.
    for (size_t i = 0; i < gCount; ++i) {
        if (gEntries[i].id == id) return &gEntries[i];
    }
    return nullptr;
}

}  // namespace quendal::platform
