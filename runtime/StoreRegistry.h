#pragma once

#include "runtime/LocalStore.h"
#include "runtime/StoreWriter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace rt {

/// The named local stores of one data folder.
///
/// open(name) gives the same LocalStore for the same name for the registry's whole life; the
/// registry owns the stores. Their flushes go to one writer thread, in order; the registry
/// waits for every write handed over before it goes. Store names are arbitrary text: each maps to one file
/// directly in the folder (see fileNameFor), so no name can reach outside it.
class StoreRegistry final {
public:
    /// The folder is created when missing.
    explicit StoreRegistry(std::filesystem::path folder);
    /// Waits for the writes handed over, and tries once more each store whose write failed.
    ~StoreRegistry();
    StoreRegistry(const StoreRegistry&) = delete;
    StoreRegistry& operator=(const StoreRegistry&) = delete;

    /// The platform's per-user data folder for an organisation and an application (SDL's
    /// preference path); "./data" when the platform has none.
    static std::filesystem::path defaultFolder(const std::string& org, const std::string& app);

    /// The file name a store name is kept under: letters, digits, '-', '_' and '.' stay (a
    /// leading '.' excepted), every other byte becomes %XX, the empty name becomes "%", and
    /// ".store" is appended. Very long names are cut and end with a hash of the whole name, so
    /// distinct names stay distinct.
    static std::string fileNameFor(const std::string& name);

    const std::filesystem::path& folder() const { return folder_; }

    LocalStore& open(const std::string& name);
    bool isOpen(const std::string& name) const { return stores_.contains(name); }

    /// Flushes every open store; false when any flush failed.
    bool flushAll();
    /// Waits until every write handed over so far is on disk: before the app may be suspended
    /// or ended. False when any write failed since the last wait (it was logged).
    bool waitUntilWritten() { return writer_.waitUntilWritten(); }
    /// Waits the same, for a caller that then asks its own store (`LocalStore::owesWrite`); the
    /// failures stay for the next `waitUntilWritten`.
    void drain() { writer_.drain(); }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<LocalStore>> stores_;
    StoreWriter writer_; // after the stores: it finishes their writes before they go
};

} // namespace rt
