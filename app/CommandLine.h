#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the executable was asked to do (see docs/automation.md).
struct CommandLine {
    bool headless = false;
    /// Script file, "-" for standard input; empty: no script.
    std::string script;
    std::string dataDir;
    std::string assetDir;
    /// Set by --assets, even with an empty value, which is then an error rather than the default.
    bool assetDirGiven = false;
    std::string language;
    std::string platform;
    std::optional<std::uint64_t> seed;
    std::optional<std::int64_t> deviceTime;
    std::vector<std::string> settings;
    /// Headless runs reach the network (a test's loopback server) instead of answering every
    /// request with a failure.
    bool network = false;
    /// Headless runs use the desktop stand-ins of the ad network and the store, whose cards the
    /// script taps like a player, instead of the recording ones.
    bool standIns = false;
    bool help = false;

    /// Parses argv; on a bad argument fills `error` and returns nullopt.
    static std::optional<CommandLine> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
