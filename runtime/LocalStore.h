#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace rt {

/// One named persistent store: a live JSON object in memory, written to its file on flush().
///
/// Changes to data() are live at once and reach the disk only with the next flush(). A flush
/// replaces the file atomically (a temporary file in the same folder, fsync, rename, fsync of
/// the folder), so a crash leaves the old store or the new one, never a torn file. A file that
/// cannot be read as a JSON object opens as an empty store and is moved aside under
/// `<file>.unreadable-<epoch ms>`, so nothing is silently lost.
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

private:
    void load();
    void keepAside(const std::string& why);

    std::string name_;
    std::filesystem::path file_;
    nlohmann::json data_ = nlohmann::json::object();
};

} // namespace rt
