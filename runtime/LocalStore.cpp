#include "runtime/LocalStore.h"

#include "runtime/JsonReader.h"
#include "runtime/Log.h"
#include "runtime/StoreWriter.h"

#include <chrono>

namespace rt {

namespace fs = std::filesystem;

LocalStore::LocalStore(std::string name, fs::path file, StoreWriter* writer)
    : name_(std::move(name)), file_(std::move(file)), writer_(writer) {
    load();
}

fs::path LocalStore::tempFile() const {
    fs::path temp = file_;
    temp += ".tmp";
    return temp;
}

fs::path LocalStore::lastGoodFile() const {
    return StoreWriter::lastGoodFile(file_);
}

std::optional<nlohmann::json> LocalStore::read(const fs::path& file, std::string& why) {
    const auto bytes = JsonReader::readFile(file, why);
    if (!bytes)
        return std::nullopt;
    auto parsed = JsonReader::parse(*bytes, why);
    if (!parsed)
        return std::nullopt;
    if (!parsed->is_object()) {
        why = "does not hold an object";
        return std::nullopt;
    }
    return parsed;
}

void LocalStore::load() {
    std::error_code ec;
    // A temporary file left by a crash mid-flush was never renamed into place, so it is not a
    // finished store; the file beside it is the last complete one.
    fs::remove(tempFile(), ec);
    fs::path linked = lastGoodFile();
    linked += ".tmp";
    fs::remove(linked, ec);

    // symlink_status: a link to nowhere is a file in the way, not a missing store.
    const auto present = [&ec](const fs::path& file) {
        return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    };
    std::string why;
    const bool onDisk = present(file_);
    if (onDisk) {
        if (auto parsed = read(file_, why)) {
            data_ = std::move(*parsed);
            return;
        }
    }
    // The last good copy stands in for a damaged store, and for a missing one after a crash
    // between a flush's two renames.
    const fs::path good = lastGoodFile();
    std::string goodWhy;
    std::optional<nlohmann::json> copy;
    const bool hasCopy = present(good);
    if (hasCopy)
        copy = read(good, goodWhy);
    if (onDisk)
        keepAside(file_, why, copy ? "opening its last good copy" : "opening it empty");
    if (hasCopy && !copy)
        keepAside(good, goodWhy, "opening it empty");
    if (copy) {
        if (!onDisk)
            Log::warning("store \"" + name_ + "\": file " + file_.string() +
                         " is missing; opening its last good copy");
        data_ = std::move(*copy);
    }
}

void LocalStore::keepAside(const fs::path& file, const std::string& why, const std::string& then) {
    const auto epochMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    fs::path aside = file;
    aside += ".unreadable-" + std::to_string(epochMs);
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".unreadable-" + std::to_string(epochMs) + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec)
        Log::error("store \"" + name_ + "\": file " + file.string() + " " + why +
                   " and could not be moved aside (" + ec.message() + "); " + then);
    else
        Log::warning("store \"" + name_ + "\": file " + file.string() + " " + why + "; kept as " +
                     aside.filename().string() + ", " + then);
}

bool LocalStore::flush() {
    if (!data_.is_object()) {
        Log::error("store \"" + name_ + "\": data is not an object; not written");
        return false;
    }
    // Invalid UTF-8 in a string would make dump() throw; replacing it keeps the rest of the
    // store instead of losing the whole write.
    std::string bytes = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::uint64_t flush = ++flushes_;
    if (writer_ && !owesWrite()) {
        writer_->write(name_, file_, tempFile(), std::move(bytes), [this, flush](bool ok) {
            if (ok)
                written_.store(flush, std::memory_order_release);
            else
                failed_.store(true, std::memory_order_release);
        });
        return true;
    }
    // Written here and now: no writer, or one whose last write of this store failed. What was
    // handed over before lands first.
    if (writer_)
        writer_->drain();
    if (!StoreWriter::writeDurably(name_, file_, tempFile(), bytes))
        return false;
    failed_.store(false, std::memory_order_release);
    written_.store(flush, std::memory_order_release);
    return true;
}

void LocalStore::clear() {
    data_ = nlohmann::json::object();
    // Rare (a reset of the game): the writes handed over land first, then the file goes at
    // once, so nothing written before can bring it back.
    if (writer_)
        writer_->drain();
    StoreWriter::removeFiles(name_, file_, tempFile());
    failed_.store(false, std::memory_order_release);
}

} // namespace rt
