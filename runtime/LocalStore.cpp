#include "runtime/LocalStore.h"

#include "runtime/JsonReader.h"
#include "runtime/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; without it a power cut could bring back the old entry.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

LocalStore::LocalStore(std::string name, fs::path file) : name_(std::move(name)), file_(std::move(file)) {
    load();
}

fs::path LocalStore::tempFile() const {
    fs::path temp = file_;
    temp += ".tmp";
    return temp;
}

fs::path LocalStore::lastGoodFile() const {
    fs::path good = file_;
    good += ".good";
    return good;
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
    const std::string bytes = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    const fs::path temp = tempFile();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("store \"" + name_ + "\": cannot create " + temp.string() + ": " + errnoText());
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : errnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::error("store \"" + name_ + "\": cannot write " + temp.string() + ": " +
                   (written ? errnoText() : writeError));
        fs::remove(temp, ec);
        return false;
    }
    // The store being replaced was read or written whole, so it becomes the last good copy. A
    // crash before the next rename leaves no store but that copy, which load() then takes.
    // Anything else in its place (a folder, a link) is no store and stays where it is.
    struct stat current {};
    if (::lstat(file_.c_str(), &current) == 0 && S_ISREG(current.st_mode) &&
        ::rename(file_.c_str(), lastGoodFile().c_str()) != 0)
        Log::warning("store \"" + name_ + "\": cannot keep the last good copy: " + errnoText());
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        Log::error("store \"" + name_ + "\": cannot replace " + file_.string() + ": " + errnoText());
        fs::remove(temp, ec);
        return false;
    }
    syncFolder(file_.parent_path());
    return true;
}

void LocalStore::clear() {
    data_ = nlohmann::json::object();
    std::error_code ec;
    fs::remove(tempFile(), ec);
    fs::remove(lastGoodFile(), ec);
    if (!fs::remove(file_, ec) && ec)
        Log::error("store \"" + name_ + "\": cannot delete " + file_.string() + ": " + ec.message());
}

} // namespace rt
