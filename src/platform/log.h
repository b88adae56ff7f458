#pragma once
// The debug log: one line per message, tagged by module. No log file is written.

#include <functional>
#include <string>
#include <string_view>

namespace sg {

enum class LogLevel { Info, Warning, Error };

/// Writes one line "[tag] message" to the debug log (stderr unless a sink is installed). Control
/// characters in either are escaped first (see EscapeControls), so text that arrived from outside
/// can neither start a forged line nor send a terminal escape.
void Log(LogLevel level, std::string_view tag, std::string_view message);
inline void LogInfo(std::string_view tag, std::string_view m) { Log(LogLevel::Info, tag, m); }
inline void LogWarning(std::string_view tag, std::string_view m) { Log(LogLevel::Warning, tag, m); }
inline void LogError(std::string_view tag, std::string_view m) { Log(LogLevel::Error, tag, m); }

/// The text with C0 and C1 control characters and DEL written as \n, \r, \t, \xHH or \u00HH, and
/// bytes that are not UTF-8 as \xHH; every other letter (Persian included) stays as it is.
std::string EscapeControls(std::string_view text);

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
/// Replaces the log's destination; an empty sink restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);
/// Only messages at or above this level are written (Info by default).
void SetLogLevel(LogLevel minimum);

/// Programmer errors: prints the message and aborts, in every build type.
[[noreturn]] void Fail(std::string_view message, const char* file, int line);

} // namespace sg

#define SG_CHECK(cond, msg)                                   \
    do {                                                      \
        if (!(cond)) ::sg::Fail((msg), __FILE__, __LINE__);   \
    } while (false)
