#include "game/gpu/BundleConversion.h"

#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/BundleLoader.h"

#include <string>

namespace game {

void BundleConversion::start(std::string_view what, const std::filesystem::path& archive,
                             std::shared_ptr<rt::gpu::Bundle>& into,
                             const std::shared_ptr<rt::EventDispatcher>& dispatcher,
                             std::weak_ptr<rt::gpu::BundleLoader>& pending, rt::ListenerHandle& done,
                             rt::ListenerHandle& failed) {
    // A second call during the conversion must not start another one: its outcome would be
    // announced twice.
    if (into || !pending.expired())
        return;
    auto loader = rt::gpu::BundleLoader::create();
    pending = loader;
    std::weak_ptr<rt::gpu::BundleLoader> weak = loader;
    std::weak_ptr<rt::EventDispatcher> announce = dispatcher;
    // The handles belong to the owner of `into`: a conversion that ends after its owner has gone
    // writes nothing.
    done = loader->subscribe(rt::Event::COMPLETE, [weak, announce, &into](rt::Event&) {
        if (auto l = weak.lock())
            into = l->bundle();
        if (auto d = announce.lock())
            d->dispatchEvent(rt::Event(rt::Event::COMPLETE));
    });
    failed = loader->subscribe(rt::Event::IO_ERROR, [weak, name = std::string(what)](rt::Event&) {
        if (auto l = weak.lock())
            rt::Log::error("the " + name + " bundle could not be converted: " + l->error());
    });
    loader->load(archive);
}

} // namespace game
