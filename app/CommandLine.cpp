/*
 * Turns argv into a CommandLine value in one pass from left to right. Flags set a field, options
 * with a value take the next argument through a small local helper, and numbers go through
 * parseNumber. The first bad argument ends the pass with a message in `error` and an empty result,
 * so a caller gets either a complete set of options or none.
 */
#include "CommandLine.h"

#include "EchoText.h"

#include <charconv>
#include <string_view>

namespace {

// Epoch milliseconds from 1970 to the end of the year 9999: a clock far from overflowing.
constexpr std::int64_t MAX_DEVICE_TIME = 253'402'300'799'999;

// The whole text must be the number: "12x" stops at the x, so ptr != end and it fails, as do an
// empty text and a leading space or plus sign.
template <class T> bool parseNumber(std::string_view text, T& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

} // namespace

const char* CommandLine::usage() {
    return "usage: quillfen [--headless] [--script FILE|-] [--data-dir DIR] [--assets DIR] [--lang CODE]\n"
           "                [--platform android|ios|desktop] [--seed N] [--device-time MS]\n"
           "                [--set NAME=VALUE]... [--network] [--stand-ins]\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the following argument whatever it looks like and moves the outer `i` past it, so
        // the loop doesn't read a value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--network") {
            cl.network = true;
        } else if (arg == "--stand-ins") {
            cl.standIns = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still ends in an
            // error instead of the help.
            cl.help = true;
        } else if (arg == "--script") {
            if (!value(cl.script))
                return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir))
                return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assetDir))
                return std::nullopt;
            cl.assetDirGiven = true;
        } else if (arg == "--lang") {
            if (!value(cl.language))
                return std::nullopt;
        } else if (arg == "--platform") {
            if (!value(cl.platform))
                return std::nullopt;
            if (cl.platform != "android" && cl.platform != "ios" && cl.platform != "desktop") {
                error = "--platform takes android, ios or desktop";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            std::uint64_t n = 0;
            // The unsigned target makes from_chars reject "-1"; a missing value ends with this
            // message too.
            if (!value(v) || !parseNumber(v, n)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (arg == "--device-time") {
            std::int64_t n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0 || n > MAX_DEVICE_TIME) {
                error = "--device-time takes epoch milliseconds from 0 to " + std::to_string(MAX_DEVICE_TIME);
                return std::nullopt;
            }
            cl.deviceTime = n;
        } else if (arg == "--set") {
            if (!value(v))
                return std::nullopt;
            // One '=' anywhere is enough here; repeated options add up in the order given.
            if (v.find('=') == std::string::npos) {
                error = "--set takes NAME=VALUE";
                return std::nullopt;
            }
            cl.settings.push_back(v);
        } else {
            error = "unknown argument " + EchoText::quoted(std::string(arg));
            return std::nullopt;
        }
    }
    return cl;
}
