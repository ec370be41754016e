#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rt {

/// The thread that puts local stores on disk, so that a save costs the frame only the handing
/// over of its bytes and never a wait for the disk.
///
/// Writes run one at a time in the order they were handed over, each one durable before the
/// next starts: a write goes to a temporary file in the same folder, is fsynced, renamed into
/// place and the folder fsynced, so a crash leaves the old file or the new one.
/// `waitUntilWritten` blocks until everything handed over so far is done; the destructor
/// finishes every write before the thread ends.
class StoreWriter final {
public:
    /// What became of one job, reported on the writer's thread.
    using Done = std::function<void(bool ok)>;

    StoreWriter();
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Queues `bytes` to replace `file` (through `temp`). `name` names the store in logs.
    void write(std::string name, std::filesystem::path file, std::filesystem::path temp, std::string bytes,
               Done done);

    /// Waits until every job handed over so far has run; false when any of them failed since
    /// the last wait.
    bool waitUntilWritten();
    /// Waits the same, leaving the failures to the next `waitUntilWritten`.
    void drain();

    /// The work itself, also for stores written without a writer thread: true when `bytes`
    /// replaced `file` durably (logged otherwise). The file replaced stays beside it as
    /// `lastGoodFile(file)`.
    static bool writeDurably(const std::string& name, const std::filesystem::path& file,
                             const std::filesystem::path& temp, const std::string& bytes);
    /// `<file>.good`: the store as it was before its last write replaced it.
    static std::filesystem::path lastGoodFile(const std::filesystem::path& file);
    /// Deletes a store's file, its last good copy and any temporary file left beside it (logged
    /// when it cannot).
    static void removeFiles(const std::string& name, const std::filesystem::path& file,
                            const std::filesystem::path& temp);

private:
    struct Job {
        std::string name;
        std::filesystem::path file;
        std::filesystem::path temp;
        std::string bytes;
        Done done;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace rt
