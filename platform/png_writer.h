// PNG files of images: 8-bit RGB, no time stamp or other varying chunk, so the same pixels
// always give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/image.h"

namespace quendal::platform {

bool EncodePng(const Image& image, std::vector<unsigned char>& out);
bool WritePng(const Image& image, const std::string& path);

}  // namespace quendal::platform
