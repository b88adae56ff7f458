#pragma once
// A text shaper for tests that do not look at Persian display: text comes back as given.

#include "platform/text_shaper.h"

namespace sg {

class PassthroughShaper : public TextShaper {
public:
    /// Returns the input unchanged.
    std::string Shape(std::string_view readingOrder) override { return std::string(readingOrder); }
};

} // namespace sg
