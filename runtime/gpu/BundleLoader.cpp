#include "runtime/gpu/BundleLoader.h"

#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/BundleReader.h"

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
    if (pending_)
        scheduler.cancel(pending_);
    bundle_.reset();
    error_.clear();
    // The call holds the loader: a caller may let go of it as soon as it has listened.
    auto self = std::static_pointer_cast<BundleLoader>(shared_from_this());
    pending_ = scheduler.delay(std::chrono::milliseconds(0),
                               [self, path = std::move(path), bytes = std::move(bytes)] {
                                   self->pending_ = 0;
                                   self->finish(path, bytes);
                               });
}

void BundleLoader::finish(const std::filesystem::path& path, const std::string& bytes) {
    std::string why;
    auto bundle = path.empty() ? BundleReader::readBytes(bytes, why) : BundleReader::readFile(path, why);
    if (!bundle) {
        error_ = why;
        rt::Log::error("bundle not converted: " + why);
        dispatchEvent(rt::Event(rt::Event::IO_ERROR));
        return;
    }
    bundle_ = std::move(bundle);
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
}

} // namespace rt::gpu
