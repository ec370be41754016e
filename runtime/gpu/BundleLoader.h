#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rt::gpu {

class Bundle;

/// Converts a bundle archive asynchronously: `load` returns at once and the archive is read and
/// converted on a thread of its own (so that two bundles loaded together decode their atlases
/// side by side); on a later turn of the loop (through the runtime's scheduler) the loader
/// takes the outcome, waiting for the thread if it is not done yet, and sends COMPLETE with
/// `bundle()` set, or IO_ERROR with `error()` saying why (also logged). The turn is the same
/// whatever the thread's speed, so a virtual clock sees the same frames every run.
///
/// Ownership: made by `create()` only, so it lives in a shared_ptr; it keeps itself alive until
/// it has sent its outcome, so a caller may drop it right after `load`. Listen before calling
/// `load`.
class BundleLoader final : public rt::EventDispatcher {
    struct Token {};

public:
    static std::shared_ptr<BundleLoader> create();
    /// For create() only (the token cannot be made outside).
    explicit BundleLoader(Token) {}

    /// Starts converting the archive file; a load still pending is forgotten.
    void load(const std::filesystem::path& archive);
    /// The same for an archive already in memory.
    void loadBytes(std::string archive);

    bool isLoading() const { return pending_ != 0; }
    /// The converted bundle once COMPLETE has been sent, else null.
    const std::shared_ptr<Bundle>& bundle() const { return bundle_; }
    /// Why the last load failed, or "".
    const std::string& error() const { return error_; }

private:
    struct Outcome {
        std::shared_ptr<Bundle> bundle;
        std::string error;
    };

    void start(std::filesystem::path path, std::string bytes);
    void finish(Outcome outcome);

    rt::TimerHandle pending_ = 0;
    std::shared_ptr<Bundle> bundle_;
    std::string error_;
};

} // namespace rt::gpu
