/*
 * Reads files with a size limit and parses JSON with a depth limit. parse() goes over the text
 * twice: DepthCheck first follows the nesting without building a value, and only text that passes
 * is parsed into one. readFile() is independent of it and returns raw bytes.
 */
#include "runtime/JsonReader.h"

#include <fstream>

namespace rt {

namespace {

/// Checks the nesting depth only; returning false stops the parser at the first level too deep.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool enter() {
        // 512 nested levels pass and the 513th stops the parse. tooDeep lets parse() tell this
        // from a syntax error, as both make sax_parse return false.
        if (++depth_ > JsonReader::MAX_DEPTH) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
};

} // namespace

std::optional<nlohmann::json> JsonReader::parse(std::string_view text, std::string& error) {
    DepthCheck check;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &check, nlohmann::json::input_format_t::json,
                                   false)) {
        error = check.tooDeep ? "nests deeper than " + std::to_string(MAX_DEPTH) + " levels"
                              : "is not valid JSON";
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The first pass does not check what follows the value, so text such as "[1] x" gets through
    // it and is refused here.
    if (parsed.is_discarded()) {
        error = "is not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> JsonReader::readFile(const std::filesystem::path& file, std::string& error,
                                                std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "does not exist";
        return std::nullopt;
    }
    // status() follows symbolic links, so a link to a regular file is accepted.
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // A short last read sets the fail bit, yet its gcount() bytes belong to the file, so they
        // are appended before the stream is tested again.
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    // Reaching the end sets the eof and fail bits but not bad, which marks a real read error.
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace rt
