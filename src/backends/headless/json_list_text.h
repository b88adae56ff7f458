#pragma once
// Lists of records as JSON (on nlohmann-json): {"list":[{field:value,...},...]}, fields in record order; a vector is
// {"x":..,"y":..,"z":..} and a rotation adds "w". Floats are written so they read back exactly.

#include "platform/kits/list_text.h"

namespace sg {

class JsonListText : public ListText {
public:
    std::string Encode(const std::vector<TextRecord>& records) const override;
    /// Also reads lists written by other JSON writers: true and false become 1 and 0, and fields
    /// of other kinds (null, arrays, other objects) are skipped.
    std::vector<TextRecord> Decode(std::string_view text) const override;
    bool IsReadable(std::string_view text) const override;
};

} // namespace sg
