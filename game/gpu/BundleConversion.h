#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace rt::gpu {
class Bundle;
class BundleLoader;
} // namespace rt::gpu

namespace game {

/// The once-per-run conversion of a bundle archive (the field's and the pet's).
class BundleConversion final {
public:
    BundleConversion() = delete;

    /// Converts `archive` unless `into` holds a bundle already or the conversion in `pending`
    /// is under way; when done, stores the bundle in `into` and then sends rt::Event::COMPLETE
    /// on `dispatcher`. A conversion that fails sends nothing (the start-up waits, as it would
    /// for a slow one) and the log says why, naming the bundle `what`. A conversion whose
    /// runtime ends first is forgotten with it, so the next run converts afresh.
    ///
    /// `into` and `pending` must outlive the conversion (the callers pass statics).
    static void start(std::string_view what, const std::filesystem::path& archive,
                      std::shared_ptr<rt::gpu::Bundle>& into,
                      const std::shared_ptr<rt::EventDispatcher>& dispatcher,
                      std::weak_ptr<rt::gpu::BundleLoader>& pending, rt::ListenerHandle& done,
                      rt::ListenerHandle& failed);
};

} // namespace game
