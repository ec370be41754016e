#include "runtime/StoreWriter.h"

#include "runtime/Log.h"

#include <cerrno>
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

// The store about to be replaced was read or written whole: it becomes the last good copy. A
// second name for it (a hard link) keeps the store itself in place until the new one replaces
// it; where the file system has no links, it moves, and a crash before the new one is in place
// leaves only the copy, which a load then takes. Anything else in the store's place (a folder,
// a link) is no store and stays where it is.
void keepLastGood(const std::string& name, const fs::path& file) {
    struct stat current {};
    if (::lstat(file.c_str(), &current) != 0 || !S_ISREG(current.st_mode))
        return;
    const fs::path good = StoreWriter::lastGoodFile(file);
    fs::path linked = good;
    linked += ".tmp";
    ::unlink(linked.c_str());
    const bool kept = ::link(file.c_str(), linked.c_str()) == 0 ? ::rename(linked.c_str(), good.c_str()) == 0
                                                                : ::rename(file.c_str(), good.c_str()) == 0;
    if (!kept)
        Log::warning("store \"" + name + "\": cannot keep the last good copy: " + errnoText());
}

} // namespace

StoreWriter::StoreWriter() : thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::write(std::string name, fs::path file, fs::path temp, std::string bytes, Done done) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(
            {std::move(name), std::move(file), std::move(temp), std::move(bytes), std::move(done)});
    }
    wake_.notify_one();
}

bool StoreWriter::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

void StoreWriter::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) // stopping, with nothing left to write
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool ok = writeDurably(job.name, job.file, job.temp, job.bytes);
        if (job.done)
            job.done(ok);
        lock.lock();
        busy_ = false;
        failed_ = failed_ || !ok;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

bool StoreWriter::writeDurably(const std::string& name, const fs::path& file, const fs::path& temp,
                               const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("store \"" + name + "\": cannot create " + temp.string() + ": " + errnoText());
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : errnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::error("store \"" + name + "\": cannot write " + temp.string() + ": " +
                   (written ? errnoText() : writeError));
        fs::remove(temp, ec);
        return false;
    }
    keepLastGood(name, file);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        Log::error("store \"" + name + "\": cannot replace " + file.string() + ": " + errnoText());
        fs::remove(temp, ec);
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

fs::path StoreWriter::lastGoodFile(const fs::path& file) {
    fs::path good = file;
    good += ".good";
    return good;
}

void StoreWriter::removeFiles(const std::string& name, const fs::path& file, const fs::path& temp) {
    std::error_code ec;
    fs::remove(temp, ec);
    fs::path linked = lastGoodFile(file);
    fs::remove(linked, ec);
    linked += ".tmp";
    fs::remove(linked, ec);
    if (!fs::remove(file, ec) && ec)
        Log::error("store \"" + name + "\": cannot delete " + file.string() + ": " + ec.message());
}

} // namespace rt
