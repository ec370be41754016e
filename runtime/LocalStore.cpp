#include "runtime/LocalStore.h"

#include "runtime/Log.h"
#include "runtime/StoreWriter.h"

#include <chrono>
#include <fstream>
#include <sstream>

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

void LocalStore::load() {
    std::error_code ec;
    // A temporary file left by a crash mid-flush was never renamed into place, so it is not a
    // finished store; the file beside it is the last complete one.
    fs::remove(tempFile(), ec);

    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        keepAside("cannot be opened");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        keepAside("is not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        keepAside("does not hold an object");
        return;
    }
    data_ = std::move(parsed);
}

void LocalStore::keepAside(const std::string& why) {
    const auto epochMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    fs::path aside = file_;
    aside += ".unreadable-" + std::to_string(epochMs);
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".unreadable-" + std::to_string(epochMs) + "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    if (ec)
        Log::error("store \"" + name_ + "\": file " + file_.string() + " " + why +
                   " and could not be moved aside (" + ec.message() + "); opening it empty");
    else
        Log::warning("store \"" + name_ + "\": file " + file_.string() + " " + why + "; kept as " +
                     aside.filename().string() + ", opening it empty");
    data_ = nlohmann::json::object();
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
