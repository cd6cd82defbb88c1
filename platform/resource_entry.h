// The program's built-in resources as the resource compiler emits them: one table of entries,
// each a bitmap or a wave by resource number. The platform layer looks resources up through a
// table registered at start-up, so it never depends on the generated code itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quendal::platform {

enum class ResourceKind : uint8_t {
    Bitmap = 1,  // width x height pixels, 4 bytes each, row-major, top row first: R, G, B, 0
    Wave = 2,    // a complete RIFF/WAVE file (PCM), width and height 0
    Icon = 3,    // as Bitmap, but with a real alpha byte in place of the 0
};

struct ResourceEntry {
    int32_t id;
    ResourceKind kind;
    int32_t width;
    int32_t height;
    const unsigned char* data;
    size_t size;
};

// Registers the table of built-in resources (sorted by id or not; lookups do not care).
void RegisterResources(const ResourceEntry* entries, size_t count);

// The entry with the given number, or nullptr when the program has no such resource.
const ResourceEntry* FindResource(int32_t id);

}  // namespace quendal::platform
