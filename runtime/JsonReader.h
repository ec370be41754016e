#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

/// Reads JSON that comes from outside the program (the data folder, the network) into values
/// the rest of the program can copy, compare and write without care.
///
/// Parsing itself never recurses, but copying, comparing, dumping and destroying a value do, one
/// stack frame a level: a file nested some ten thousand levels deep would overflow the stack
/// long after it was read. Such text is refused here, as unreadable, before any value exists.
class JsonReader final {
public:
    JsonReader() = delete;

    /// Far deeper than anything the game writes, far shallower than what the stack can take.
    static constexpr std::size_t MAX_DEPTH = 512;
    /// Larger than any file the game writes by a wide margin.
    static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;

    /// The parsed value; nullopt (and `error` says why) for text that is not JSON or nests
    /// deeper than MAX_DEPTH.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error);

    /// The bytes of a regular file of at most `maxBytes`; nullopt (and `error` says why) for a
    /// missing, unreadable, special or larger file. Reading stops once the limit is passed, so a
    /// file that keeps growing cannot exhaust memory either.
    static std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error,
                                               std::size_t maxBytes = MAX_FILE_BYTES);
};

} // namespace rt
