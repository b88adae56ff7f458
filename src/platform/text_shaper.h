#pragma once
// Persian display: Persian text in reading order in, joined Arabic presentation forms in visual
// order out, ready for a left-to-right text renderer.

#include <string>
#include <string_view>

namespace sg {

class TextShaper {
public:
    virtual ~TextShaper() = default;
    /// UTF-8 in reading order in; UTF-8 presentation forms in visual (left-to-right) order out.
    /// Text without right-to-left letters comes back unchanged.
    virtual std::string Shape(std::string_view readingOrder) = 0;
};

} // namespace sg
