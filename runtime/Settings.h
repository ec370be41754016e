#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Every address, id and key of the app in one place, in three layers: the defaults file
/// shipped with the assets, the user's file, then NAME=VALUE overrides (the command line's
/// --set). A later layer replaces a value; a setting marked secret in any layer stays secret.
///
/// File format (docs/settings.md): one JSON object whose members are either `name: value` or
/// `name: {"value": value, "secret": true|false, "description": "…"}`.
///
/// Secret values are never logged: describe() masks them, and no message of this class
/// carries a value.
class Settings final {
public:
    /// Reads a defaults or user file. A missing file is not an error when `optional` is set;
    /// an unreadable one is logged and leaves the settings as they were. Returns false when
    /// nothing was read.
    bool loadFile(const std::filesystem::path& file, bool optional = false);
    /// Reads settings from JSON text in the file format (for tests and embedded defaults).
    bool loadText(std::string_view json, std::string_view origin = "text");
    /// Applies one "NAME=VALUE" override; VALUE is taken as text and converted by the typed
    /// getters. Returns false for a line without '=' or with an empty name.
    bool applyOverride(std::string_view line);
    bool applyOverrides(const std::vector<std::string>& lines);

    void set(const std::string& name, nlohmann::json value, bool secret = false);

    bool has(const std::string& name) const { return entries_.contains(name); }
    bool isSecret(const std::string& name) const;

    /// Typed reads. A missing setting, or one whose value does not convert, gives the fallback
    /// (the latter with a warning naming the setting). Text converts to numbers and Booleans
    /// ("true"/"false", "yes"/"no", "on"/"off", "1"/"0"); any other value reads as text in its
    /// JSON form.
    std::string getString(const std::string& name, const std::string& fallback = {}) const;
    std::int64_t getInt(const std::string& name, std::int64_t fallback = 0) const;
    double getDouble(const std::string& name, double fallback = 0.0) const;
    bool getBool(const std::string& name, bool fallback = false) const;

    /// The raw value (lists and objects of structured settings); null when missing.
    nlohmann::json value(const std::string& name) const;

    std::vector<std::string> names() const;
    /// One "name = value" line per setting in name order, with secret values masked.
    std::string describe() const;

    static constexpr const char* MASK = "********";

private:
    struct Entry {
        nlohmann::json value;
        bool secret = false;
    };

    bool merge(const nlohmann::json& object, std::string_view origin);

    std::map<std::string, Entry> entries_;
};

} // namespace rt
