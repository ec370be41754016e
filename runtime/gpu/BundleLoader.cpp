/*
 * Runs BundleReader on its own thread and hands the result back on the main loop. start() clears
 * the previous result, launches the conversion and schedules a zero-delay call; that call collects
 * the outcome, and finish() stores it and dispatches one event. The thread touches only its own
 * copies of the path and bytes, so the loader's fields need no lock.
 */
#include "runtime/gpu/BundleLoader.h"

#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/BundleReader.h"

#include <future>

namespace rt::gpu {

std::shared_ptr<BundleLoader> BundleLoader::create() {
    return std::make_shared<BundleLoader>(Token{});
}

void BundleLoader::load(const std::filesystem::path& archive) {
    start(archive, {});
}

void BundleLoader::loadBytes(std::string archive) {
    start({}, std::move(archive));
}

void BundleLoader::start(std::filesystem::path path, std::string bytes) {
    auto& scheduler = rt::Runtime::current().scheduler();
    // Without this the earlier load's call would still run, overwrite this load's result and send
    // an event of its own.
    if (pending_)
        scheduler.cancel(pending_);
    bundle_.reset();
    error_.clear();
    // The reader touches nothing of the runtime: it may run beside the loop.
    auto conversion = std::make_shared<std::future<Outcome>>(
        std::async(std::launch::async, [path = std::move(path), bytes = std::move(bytes)] {
            Outcome outcome;
            // An empty path selects the in-memory archive.
            outcome.bundle = path.empty() ? BundleReader::readBytes(bytes, outcome.error)
                                          : BundleReader::readFile(path, outcome.error);
            return outcome;
        }));
    // The call holds the loader: a caller may let go of it as soon as it has listened.
    auto self = std::static_pointer_cast<BundleLoader>(shared_from_this());
    pending_ = scheduler.delay(std::chrono::milliseconds(0), [self, conversion] {
        // Cleared first, so a listener sees isLoading() as false and may start another load.
        self->pending_ = 0;
        self->finish(conversion->get());
    });
}

void BundleLoader::finish(Outcome outcome) {
    if (!outcome.bundle) {
        error_ = std::move(outcome.error);
        rt::Log::error("bundle not converted: " + error_);
        dispatchEvent(rt::Event(rt::Event::IO_ERROR));
        return;
    }
    bundle_ = std::move(outcome.bundle);
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
}

} // namespace rt::gpu
