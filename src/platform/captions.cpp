/*
 * Finds the caption to draw for a text as written: its own entry first, then line by line, then by
 * its number pattern, and failing all of these the text itself. Worked-out results are kept in
 * m_filled, which Add and Clear empty because a change of entries can make them wrong.
 * ShownCaption goes through whichever table SetShownCaptions installed last.
 */
#include "platform/captions.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace sg {
namespace {

// Not owned: a table has to be replaced here, or set to null, before it is destroyed.
const CaptionTable* g_shown = nullptr;
// A screen of counters (money, scores, timers) changes its texts every frame; past this many
// remembered captions the memory starts again rather than grow.
constexpr std::size_t kMaxFilled = 2048;

constexpr std::string_view kNumber = "{n}";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool CaptionTable::Add(std::string key, std::string value)
{
    m_filled.clear();
    return m_entries.emplace(std::move(key), std::move(value)).second;
}

void CaptionTable::Clear()
{
    m_entries.clear();
    m_filled.clear();
}

const std::string* CaptionTable::Find(std::string_view key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

const std::string& CaptionTable::Shown(const std::string& text) const
{
    // The result can be the argument itself, so the caller's string must outlive the returned
    // reference.
    if (text.empty() || m_entries.empty()) return text;
    if (const std::string* exact = Find(text)) return *exact;
    // A message of several lines made at run time (a heading and a list) is shown line by line.
    if (text.find('\n') != std::string::npos) {
        if (auto it = m_filled.find(text); it != m_filled.end()) return it->second;
        std::string shown;
        // The bound includes text.size(), so a text ending in a newline yields one last empty
        // piece and keeps that newline.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            if (at > 0) shown += '\n';
            // The piece holds no newline, so the recursion goes one level deep at most.
            shown += Shown(text.substr(at, end - at));
            at = end + 1;
        }
        if (m_filled.size() >= kMaxFilled) m_filled.clear();
        return m_filled.emplace(text, std::move(shown)).first->second;
    }
    // Only a caption with both letters and digits can match a pattern.
    bool digits = false, letters = false;
    for (char c : text) {
        if (IsDigit(c)) digits = true;
        else if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) letters = true;
    }
    if (!digits || !letters) return text;
    if (auto it = m_filled.find(text); it != m_filled.end()) return it->second;

    // "Wave 3 of 10" becomes "Wave {n} of {n}", with 3 and 10 set aside in that order.
    std::string pattern;
    std::vector<std::string_view> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            pattern += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        numbers.emplace_back(text.data() + i, end - i);
        pattern += kNumber;
        i = end;
    }
    // A text whose pattern has no entry is remembered as itself, so the failed search is not
    // repeated every frame.
    std::string filled = text;
    if (const std::string* shape = Find(pattern)) {
        filled.clear();
        std::size_t next = 0;
        for (std::size_t i = 0; i < shape->size();) {
            // Extra "{n}" marks beyond the numbers found are shown as they stand; numbers left
            // over are dropped.
            if (next < numbers.size() && shape->compare(i, kNumber.size(), kNumber) == 0) {
                filled.append(numbers[next++]);
                i += kNumber.size();
            } else {
                filled += (*shape)[i++];
            }
        }
    }
    if (m_filled.size() >= kMaxFilled) m_filled.clear();
    return m_filled.emplace(text, std::move(filled)).first->second;
}

void SetShownCaptions(const CaptionTable* table) { g_shown = table; }

const std::string& ShownCaption(const std::string& text) { return g_shown ? g_shown->Shown(text) : text; }

} // namespace sg
