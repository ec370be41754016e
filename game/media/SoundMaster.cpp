#include "game/media/SoundMaster.h"

#include "game/utils/LinkageManager.h"
#include "runtime/Runtime.h"
#include "runtime/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace game {

namespace {

SoundMaster::Resolver resolver;

/// One sound object per class name, for the sound system it was loaded from.
struct Cache {
    std::weak_ptr<rt::SoundSystem> system;
    std::map<std::string, std::shared_ptr<rt::Sound>> sounds;
    /// Followers of channels still playing, so that a new runtime can drop the old ones.
    std::set<rt::ListenerId> followers;
};
Cache cache;

/// Loop counts are 32-bit signed integers, cut towards zero.
int toLoopCount(double loops) {
    if (!(loops > 0)) // also NaN
        return 0;
    if (loops >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(loops));
}

bool isClassName(const std::string& name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void SoundMaster::setVolume(double volume) {
    volume_ = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (dispatcher_) {
        rt::Event change(rt::Event::CHANGE);
        dispatcher_->dispatchEvent(change);
    }
}

std::shared_ptr<rt::SoundChannel> SoundMaster::play(const std::string& className, double loops,
                                                    double factor) {
    if (!dispatcher_)
        dispatcher_ = std::make_shared<rt::EventDispatcher>();
    const auto& system = rt::Runtime::current().soundPtr();
    if (cache.system.lock() != system) {
        // A new runtime: sounds and channels of the old sound system mean nothing here.
        for (const auto id : cache.followers)
            dispatcher_->removeEventListener(id);
        cache = Cache{system, {}, {}};
    }
    auto it = cache.sounds.find(className);
    if (it == cache.sounds.end()) {
        const auto file = resolver ? resolver(className) : defaultResolve(className);
        if (!file)
            return nullptr;
        auto sound = system->load(*file);
        if (!sound)
            return nullptr;
        it = cache.sounds.emplace(className, std::move(sound)).first;
    }
    auto channel = system->play(it->second, toLoopCount(loops), volume_ * factor);
    if (channel)
        follow(channel, factor);
    return channel;
}

void SoundMaster::follow(const std::shared_ptr<rt::SoundChannel>& channel, double factor) {
    // The follower keeps the channel alive until it ends, so that a dropped channel still
    // follows the master volume; the channel's end removes the follower.
    const rt::ListenerId follower = dispatcher_->addEventListener(
        rt::Event::CHANGE, [channel, factor](rt::Event&) { channel->setVolume(volume_ * factor); });
    cache.followers.insert(follower);
    std::weak_ptr<rt::EventDispatcher> weakDispatcher = dispatcher_;
    channel->addEventListener(rt::SoundChannel::SOUND_COMPLETE, [weakDispatcher, follower](rt::Event&) {
        cache.followers.erase(follower);
        if (auto dispatcher = weakDispatcher.lock())
            dispatcher->removeEventListener(follower);
    });
}

void SoundMaster::stopAll() {
    rt::Runtime::current().sound().stopAll();
}

void SoundMaster::setResolver(Resolver replacement) {
    resolver = std::move(replacement);
    cache.sounds.clear();
}

void SoundMaster::reset() {
    volume_ = 1;
    if (dispatcher_)
        dispatcher_->removeAllEventListeners();
    dispatcher_.reset();
    cache = Cache{};
    resolver = nullptr;
}

std::optional<std::filesystem::path> SoundMaster::defaultResolve(const std::string& className) {
    if (auto library = LinkageManager::library()) {
        auto file = library->soundPath(className);
        if (file.empty())
            return std::nullopt;
        return file;
    }
    // Only a plain class name may become a file name in the generated folder.
    if (!isClassName(className))
        return std::nullopt;
    std::filesystem::path file =
        std::filesystem::path(QUILLFEN_GENERATED_DIR) / "sounds" / (className + ".wav");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

} // namespace game
