// libFuzzer entry point: any text as a script, every argument of every line through each of
// the number readers the commands use.
#include "app/ScriptReader.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

template <class Read> void attempt(Read read) {
    try {
        read();
    } catch (const std::invalid_argument&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ScriptReader reader(in);
    ScriptReader::Args args;
    for (;;) {
        try {
            if (!reader.next(args))
                break;
        } catch (const std::invalid_argument&) {
            continue;
        }
        for (const auto& arg : args) {
            attempt([&] { (void)ScriptReader::duration(arg).count(); });
            attempt([&] { (void)ScriptReader::coordinate(arg, "x"); });
            // The integer conversions the commands make after their range checks.
            attempt([&] {
                (void)static_cast<int>(
                    ScriptReader::number(arg, "a frame", 0, std::numeric_limits<int>::max()));
            });
            attempt([&] {
                (void)static_cast<std::uint32_t>(
                    ScriptReader::number(arg, "a key code", 0, std::numeric_limits<std::uint32_t>::max()));
            });
            attempt([&] {
                (void)static_cast<std::int64_t>(ScriptReader::number(arg, "an amount", -9e18, 9e18));
            });
        }
    }
    return 0;
}
