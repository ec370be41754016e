#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rt {

class StoreWriter;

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
/// With a writer (the registry's), a flush takes the bytes and hands them to the writer's
/// thread, which writes them in order; `written()` counts the flushes that are on disk.
/// Without one, it writes them before it returns. A store whose last write failed on the
/// writer writes on the caller's thread again (after what was handed over) until a write
/// succeeds, so that its caller hears of the failure and tries again.
///
/// Owned by its StoreRegistry, which hands out references that live as long as the registry.
class LocalStore final {
public:
    /// Opens (reads) the store kept in `file`. `name` is the caller's name for it, for logs.
    /// `writer`, when given, must outlive the store.
    LocalStore(std::string name, std::filesystem::path file, StoreWriter* writer = nullptr);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    /// The live data object. Callers may change it freely; flush() refuses anything that is not
    /// an object, since it could not be read back as a store.
    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

    /// Writes the data to disk atomically, or hands it to the writer to do so. Returns false
    /// (and logs) when nothing was written or handed over.
    bool flush();
    /// True while the last write of this store failed and no write has succeeded since.
    bool owesWrite() const { return failed_.load(std::memory_order_acquire); }
    /// Empties the data and deletes the file, once the writes handed over before have landed.
    void clear();
    /// How many flushes are on disk, counting from 1 for the first flush since the store was
    /// opened (the writer's thread moves it on).
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }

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
    StoreWriter* writer_;
    nlohmann::json data_ = nlohmann::json::object();
    std::uint64_t flushes_ = 0;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<bool> failed_{false};
};

} // namespace rt
