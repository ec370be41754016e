#include "game/media/SoundMaster.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "runtime/Runtime.h"
#include "runtime/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace game {

SoundMaster& SoundMaster::current() {
    return Framework::current().slot<SoundMaster>();
}

namespace {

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
    auto& self = current();
    self.volume_ = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (self.dispatcher_) {
        rt::Event change(rt::Event::CHANGE);
        self.dispatcher_->dispatchEvent(change);
    }
}

std::shared_ptr<rt::SoundChannel> SoundMaster::play(const std::string& className, double loops,
                                                    double factor) {
    auto& self = current();
    if (!self.dispatcher_)
        self.dispatcher_ = std::make_shared<rt::EventDispatcher>();
    const auto& system = rt::Runtime::current().soundPtr();
    if (self.system_.lock() != system) {
        // Sounds of another sound system mean nothing here.
        self.system_ = system;
        self.sounds_.clear();
    }
    auto it = self.sounds_.find(className);
    if (it == self.sounds_.end()) {
        const auto file = self.resolver_ ? self.resolver_(className) : defaultResolve(className);
        if (!file)
            return nullptr;
        auto sound = system->load(*file);
        if (!sound)
            return nullptr;
        it = self.sounds_.emplace(className, std::move(sound)).first;
    }
    auto channel = system->play(it->second, toLoopCount(loops), self.volume_ * factor);
    if (channel)
        follow(channel, factor);
    return channel;
}

void SoundMaster::follow(const std::shared_ptr<rt::SoundChannel>& channel, double factor) {
    // The follower keeps the channel alive until it ends, so that a dropped channel still
    // follows the master volume; the channel's end removes the follower. Both registrations
    // are the run's and go with it.
    auto& self = current();
    const rt::ListenerId follower = self.dispatcher_->addEventListener(
        rt::Event::CHANGE, [channel, factor](rt::Event&) { channel->setVolume(current().volume_ * factor); });
    self.followers_[follower] = channel->subscribe(rt::SoundChannel::SOUND_COMPLETE, [follower](rt::Event&) {
        auto& master = current();
        master.dispatcher_->removeEventListener(follower);
        // Erasing drops the handle of this very listener, which is safe during its dispatch.
        master.followers_.erase(follower);
    });
}

void SoundMaster::stopAll() {
    rt::Runtime::current().sound().stopAll();
}

void SoundMaster::setResolver(Resolver replacement) {
    auto& self = current();
    self.resolver_ = std::move(replacement);
    self.sounds_.clear();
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
