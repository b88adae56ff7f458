#pragma once
// Headless runs code pictures with the real libraries: coding needs no window, network or GPU, and
// a twin that could not read an icon would hide faults of the news and screenshot paths.

#include "backends/image/image_codec.h"

namespace sg {

using HeadlessCodec = ImageCodec;

} // namespace sg
