/*
 * Filters lines by level, then gives each one to the installed sink or prints it to stderr. The
 * level is an atomic read without the lock, while the sink is read, called and swapped under one
 * mutex.
 */
#include "runtime/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace rt {

namespace {

// Built on first use, like the two below, so logging works even from another file's static
// initialiser.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

std::atomic<LogLevel>& minimumLevel() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

} // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (level < minimumLevel().load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(logMutex());
    if (auto& sink = currentSink()) {
        sink(level, message);
        return;
    }
    // The precision bounds the print, since a string_view need not end in a null byte.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void Log::setLevel(LogLevel minimum) {
    minimumLevel().store(minimum, std::memory_order_relaxed);
}

LogLevel Log::level() {
    return minimumLevel().load(std::memory_order_relaxed);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(logMutex());
    std::swap(currentSink(), sink);
    return sink;
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace rt
