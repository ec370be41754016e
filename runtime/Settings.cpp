/*
 * Keeps named JSON values in one map and converts them when they are read. File text runs from
 * loadFile through loadText and merge to set, while applyOverride goes straight to set. Since set
 * replaces the value it finds, the order of the calls decides which layer wins. The typed getters
 * leave the stored value alone, so one setting can be read as text, number or Boolean.
 */
#include "runtime/Settings.h"

#include "runtime/JsonReader.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace rt {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // Taking unsigned char matters: std::tolower is undefined for most negative values, which a
    // signed char gives for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The long form is an object holding "value" and nothing but the known keys; any other object
// is a value of its own.
bool isLongForm(const nlohmann::json& item) {
    // An object such as {"value": 5, "unit": "s"} fails the second test because of "unit", and is
    // stored whole as a structured value.
    if (!item.is_object() || !item.contains("value"))
        return false;
    return std::all_of(item.items().begin(), item.items().end(), [](const auto& member) {
        return member.key() == "value" || member.key() == "secret" || member.key() == "description";
    });
}

std::optional<std::int64_t> toInt(const nlohmann::json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The limits lie just inside the 64-bit range, so the cast below cannot overflow. It cuts
        // toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string_view text = trim(value.get_ref<const std::string&>());
        std::int64_t out = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The number must fill the trimmed text: " 42 " gives 42, but "12px" stops early and is
        // refused. So is "2.5", although the JSON number 2.5 reads as 2.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return out;
    }
    return std::nullopt;
}

std::optional<double> toDouble(const nlohmann::json& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string()) {
        const std::string_view text = trim(value.get_ref<const std::string&>());
        double out = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return out;
    }
    return std::nullopt;
}

std::optional<bool> toBool(const nlohmann::json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    // A number is true unless it is zero, so 2 reads as true, while the text "2" matches neither
    // list below and gives nothing.
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string()) {
        const std::string text = lower(trim(value.get_ref<const std::string&>()));
        if (text == "true" || text == "yes" || text == "on" || text == "1")
            return true;
        if (text == "false" || text == "no" || text == "off" || text == "0")
            return false;
    }
    return std::nullopt;
}

// Names the setting and the wanted type but not the value, which may be secret. Nothing is
// remembered, so the warning returns at each failed read.
void warnUnconverted(const std::string& name, const char* type) {
    Log::warning("setting \"" + name + "\" does not read as " + type + "; using the default");
}

} // namespace

bool Settings::loadFile(const std::filesystem::path& file, bool optional) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!optional)
            Log::error("settings: file " + file.string() + " not found");
        return false;
    }
    std::string why;
    const auto text = JsonReader::readFile(file, why);
    if (!text) {
        Log::error("settings: file " + file.string() + " " + why + "; ignored");
        return false;
    }
    return loadText(*text, file.string());
}

bool Settings::loadText(std::string_view json, std::string_view origin) {
    std::string why;
    const auto parsed = JsonReader::parse(json, why);
    // Parsing is complete before merge runs, so text that is broken halfway changes no setting.
    if (!parsed || !parsed->is_object()) {
        // The text itself may hold secrets, so only its origin is named.
        Log::error("settings: " + std::string(origin) + (parsed ? " is not a JSON object" : " " + why) +
                   "; ignored");
        return false;
    }
    return merge(*parsed, origin);
}

bool Settings::merge(const nlohmann::json& object, std::string_view origin) {
    for (const auto& [name, item] : object.items()) {
        // A null item is stored too: it hides an earlier layer's value, and the typed getters then
        // give their fallback.
        if (isLongForm(item)) {
            const auto secret = item.find("secret");
            if (secret != item.end() && !secret->is_boolean())
                Log::warning("settings: " + std::string(origin) + ": \"secret\" of " + name +
                             " is not a Boolean; taken as secret");
            // A "secret" of another type errs toward hiding: even "secret": "false", being text,
            // marks the setting secret.
            const bool isSecretValue = secret != item.end() && (!secret->is_boolean() || secret->get<bool>());
            set(name, item["value"], isSecretValue);
        } else {
            set(name, item, false);
        }
    }
    return true;
}

bool Settings::applyOverride(std::string_view line) {
    // Splits at the first '=', so "url=a=b" sets url to "a=b". Spaces around the name go, those in
    // the value stay, and "NAME=" stores an empty text.
    const auto equals = line.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
    if (name.empty()) {
        // The line may be a mistyped secret, so it is not echoed.
        Log::error("settings: an override is not of the form NAME=VALUE; ignored");
        return false;
    }
    set(std::string(name), std::string(line.substr(equals + 1)));
    return true;
}

bool Settings::applyOverrides(const std::vector<std::string>& lines) {
    bool ok = true;
    // applyOverride stands left of && so that it runs for each line, even after one has failed.
    for (const auto& line : lines)
        ok = applyOverride(line) && ok;
    return ok;
}

void Settings::set(const std::string& name, nlohmann::json value, bool secret) {
    // operator[] creates a null, non-secret entry for a new name. For a known one the value is
    // replaced whole; objects are not merged member by member.
    Entry& entry = entries_[name];
    entry.value = std::move(value);
    // Once any layer calls a setting secret, a later layer cannot make it loggable.
    entry.secret = entry.secret || secret;
}

bool Settings::isSecret(const std::string& name) const {
    const auto it = entries_.find(name);
    return it != entries_.end() && it->second.secret;
}

std::string Settings::getString(const std::string& name, const std::string& fallback) const {
    const auto it = entries_.find(name);
    if (it == entries_.end() || it->second.value.is_null())
        return fallback;
    const auto& value = it->second.value;
    if (value.is_string())
        return value.get<std::string>();
    // Other types read as compact JSON: [1, 2] gives "[1,2]". The replace handler puts U+FFFD for
    // invalid UTF-8, where the default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives null both for a missing name and for a stored null; has() tells them apart.
nlohmann::json Settings::value(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nlohmann::json() : it->second.value;
}

std::int64_t Settings::getInt(const std::string& name, std::int64_t fallback) const {
    const auto it = entries_.find(name);
    // A missing or null setting gives the fallback silently; the warning is for a value that is
    // there but does not convert.
    if (it == entries_.end() || it->second.value.is_null())
        return fallback;
    if (const auto value = toInt(it->second.value))
        return *value;
    warnUnconverted(name, "a whole number");
    return fallback;
}

double Settings::getDouble(const std::string& name, double fallback) const {
    const auto it = entries_.find(name);
    if (it == entries_.end() || it->second.value.is_null())
        return fallback;
    if (const auto value = toDouble(it->second.value))
        return *value;
    warnUnconverted(name, "a number");
    return fallback;
}

bool Settings::getBool(const std::string& name, bool fallback) const {
    const auto it = entries_.find(name);
    if (it == entries_.end() || it->second.value.is_null())
        return fallback;
    if (const auto value = toBool(it->second.value))
        return *value;
    warnUnconverted(name, "true or false");
    return fallback;
}

std::vector<std::string> Settings::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, entry] : entries_)
        out.push_back(name);
    return out;
}

std::string Settings::describe() const {
    std::string out;
    for (const auto& [name, entry] : entries_) {
        out += name;
        out += " = ";
        // Text keeps its JSON quotes here, unlike in getString, so an empty text shows as a pair
        // of quotes.
        out += entry.secret ? std::string(MASK)
                            : entry.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

} // namespace rt
