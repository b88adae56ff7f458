/*
 * Writes log lines to stderr or to an installed sink. Log filters by level, escapes the tag and
 * message where NeedsEscape asks for it, then delivers them under g_mutex, the lock SetLogSink
 * also takes to swap the destination. Fail takes a separate path and ends the process.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace sg {
namespace {
// Backend workers (picture decoding) write to the log too; one line is written whole at a time.
std::mutex g_mutex;
LogSink g_sink;
// Atomic because Log reads it before taking the lock.
std::atomic<LogLevel> g_minimum{LogLevel::Info};

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
/// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no surrogates,
/// at most U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t n;
    char32_t cp;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so none of
    // them is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07;
    else return 0;
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Must return true for whatever EscapeControls would change, since Log otherwise passes the text
// on as it is.
bool NeedsEscape(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(s.substr(i));
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        if (n == 0 || (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0)) return true;
        i += n;
    }
    return false;
}

} // namespace

std::string EscapeControls(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    const auto hex = [&](const char* prefix, unsigned char c) {
        out.append(prefix);
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out.append("\\n"), ++i;
        else if (c == '\r') out.append("\\r"), ++i;
        else if (c == '\t') out.append("\\t"), ++i;
        else if (c < 0x20 || c == 0x7F) hex("\\x", c), ++i;
        else if (c < 0x80) out.push_back(char(c)), ++i;
        else if (const std::size_t n = Utf8Length(text.substr(i)); n == 0) hex("\\x", c), ++i;
        else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) hex("\\u00", static_cast<unsigned char>(text[i + 1])), i += 2;
        else out.append(text.substr(i, n)), i += n;
    }
    return out;
}

void Log(LogLevel level, std::string_view tag, std::string_view message)
{
    if (level < g_minimum) return;
    // Most lines need nothing escaped and are passed on without a copy.
    std::string tagCopy, messageCopy;
    // The view now points at the local copy, which dies when Log returns, so a sink that keeps the
    // text longer must copy it.
    if (NeedsEscape(tag)) tag = tagCopy = EscapeControls(tag);
    if (NeedsEscape(message)) message = messageCopy = EscapeControls(message);
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs under the lock, so a sink must not call Log or SetLogSink: g_mutex is not
        // recursive.
        g_sink(level, tag, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %s%.*s\n", int(tag.size()), tag.data(), LevelName(level), int(message.size()),
                 message.data());
}

// Once this returns, no thread is still inside the old sink, because sinks run under the same
// lock.
LogSink SetLogSink(LogSink sink)
{
    std::lock_guard lock(g_mutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void SetLogLevel(LogLevel minimum) { g_minimum = minimum; }

// Bypasses the sink and g_mutex, so it can report even when the caller holds the lock.
void Fail(std::string_view message, const char* file, int line)
{
    std::fprintf(stderr, "fatal: %.*s (%s:%d)\n", int(message.size()), message.data(), file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace sg
