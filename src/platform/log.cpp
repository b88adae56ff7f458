#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sg {
namespace {
LogSink g_sink;
LogLevel g_minimum = LogLevel::Info;

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

void Log(LogLevel level, std::string_view tag, std::string_view message)
{
    if (level < g_minimum) return;
    if (g_sink) {
        g_sink(level, tag, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %s%.*s\n", int(tag.size()), tag.data(), LevelName(level), int(message.size()),
                 message.data());
}

LogSink SetLogSink(LogSink sink)
{
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void SetLogLevel(LogLevel minimum) { g_minimum = minimum; }

void Fail(std::string_view message, const char* file, int line)
{
    std::fprintf(stderr, "fatal: %.*s (%s:%d)\n", int(message.size()), message.data(), file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace sg
