#include "runtime/LocalStore.h"

#include "runtime/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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
    if (!fs::remove(file_, ec) && ec)
        Log::error("store \"" + name_ + "\": cannot delete " + file_.string() + ": " + ec.message());
}

} // namespace rt
