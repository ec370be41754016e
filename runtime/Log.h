#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

/// The process-wide logger. Lines go to stderr unless a sink is installed (tests install one to
/// see what was logged). Safe to call from any thread; the sink runs under the logger's lock, so
/// it must not log itself.
///
/// Secrets never go through here: callers mask them first (Settings::describe does).
class Log final {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static void write(LogLevel level, std::string_view message);
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    /// Lines below this level are dropped before they reach the sink. Default: Info.
    static void setLevel(LogLevel minimum);
    static LogLevel level();

    /// Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink setSink(Sink sink);

    static const char* levelName(LogLevel level);

    /// Installs a sink for the life of the object and puts the previous one back afterwards.
    class ScopedSink final {
    public:
        explicit ScopedSink(Sink sink) : previous_(setSink(std::move(sink))) {}
        ~ScopedSink() { setSink(std::move(previous_)); }
        ScopedSink(const ScopedSink&) = delete;
        ScopedSink& operator=(const ScopedSink&) = delete;

    private:
        Sink previous_;
    };
};

} // namespace rt
