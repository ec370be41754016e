#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rt {

/// One named persistent store: a live JSON object in memory, written to its file on flush().
///
/// Changes to data() are live at once and reach the disk only with the next flush(). A flush
/// replaces the file atomically (a temporary file in the same folder, fsync, rename, fsync of
/// the folder), so a crash leaves the old store or the new one, never a torn file. The store a
/// flush replaces stays beside it as its last good copy (`<file>.good`). A file that cannot be
/// read as a JSON object (see JsonReader for the limits) is moved aside under
/// `<file>.unreadable-<epoch ms>`, so nothing is silently lost, and the store opens from its
/// last good copy, or empty when there is none that reads.
///
/// Owned by its StoreRegistry, which hands out references that live as long as the registry.
class LocalStore final {
public:
    /// Opens (reads) the store kept in `file`. `name` is the caller's name for it, for logs.
    LocalStore(std::string name, std::filesystem::path file);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    /// The live data object. Callers may change it freely; flush() refuses anything that is not
    /// an object, since it could not be read back as a store.
    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

    /// Writes the data to disk atomically. Returns false (and logs) when nothing was written.
    bool flush();
    /// Empties the data and deletes the file.
    void clear();

    /// The temporary file a flush writes before renaming it into place.
    std::filesystem::path tempFile() const;
    /// The store as it was before the last flush replaced it.
    std::filesystem::path lastGoodFile() const;

private:
    void load();
    static std::optional<nlohmann::json> read(const std::filesystem::path& file, std::string& why);
    void keepAside(const std::filesystem::path& file, const std::string& why, const std::string& then);

    std::string name_;
    std::filesystem::path file_;
    nlohmann::json data_ = nlohmann::json::object();
};

} // namespace rt
