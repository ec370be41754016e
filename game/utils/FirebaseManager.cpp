/*
 * Sends usage events to the analytics service and remembers which one-time events have gone out.
 * init() has to run first, because it stores the weak service pointer that supported() locks;
 * until then logEvent() and once() return without effect. A one-time event goes from once()
 * through isEnable(), is marked in the stored list and leaves through logEvent(), which caps the
 * name's length. The pointer and the list's store are both reached through the current Framework.
 */
#include "game/utils/FirebaseManager.h"

#include "game/debug/Debug.h"
#include "game/framework/Framework.h"
#include "game/utils/SharedMemory.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/services/AnalyticsService.h"
#include "runtime/services/ServiceRegistry.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct SOfRun {
    std::weak_ptr<rt::AnalyticsService> s;
};
} // namespace

std::weak_ptr<rt::AnalyticsService>& service() {
    return Framework::current().slot<SOfRun>().s;
}

/// The service where the device supports it, else null.
std::shared_ptr<rt::AnalyticsService> supported() {
    // The lock yields null before init() and after the service is gone, so callers need a single
    // null test for both cases and for an unsupported device.
    auto analytics = service().lock();
    return analytics && analytics->isSupported() ? analytics : nullptr;
}

// Kept by the run, so the next run starts without it.
namespace {
struct MemoryOfRun {
    SharedMemory memory{FirebaseManager::STORE_NAME};
};
} // namespace

SharedMemory& onceStore() {
    return Framework::current().slot<MemoryOfRun>().memory;
}

// Where `text` may be cut without splitting a character: not before a continuation byte.
std::size_t characterBoundary(std::string_view text, std::size_t limit) {
    if (limit >= text.size())
        return text.size();
    // UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character fills bytes 23 to
    // 25 and the limit is 24, byte 24 is a continuation, so the cut moves back to 23 and drops the
    // character whole.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        --limit;
    return limit;
}

// Bounds the outside part alone, so prefix and suffix stay intact: "CrossPromotion-" (15) plus at
// most 24 plus "-click" (6) is 45 bytes, within NAME_LIMIT.
std::string withOutsideText(std::string_view prefix, std::string_view outside, std::string_view suffix = {}) {
    return std::string(prefix) + FirebaseManager::bounded(outside) + std::string(suffix);
}

} // namespace

std::string FirebaseManager::shopEvent(std::string_view recordKey) {
    return "shop-" + std::string(recordKey);
}

std::string FirebaseManager::popAskEvent(long long need) {
    return "PopAsk-" + std::to_string(need);
}

std::string FirebaseManager::popAskAnswerEvent(long long need, bool yes) {
    return popAskEvent(need) + (yes ? "-yes" : "-no");
}

std::string FirebaseManager::createTipPopEvent(int frame) {
    return "createTipPop-" + std::to_string(frame);
}

std::string FirebaseManager::popHelpUpgradeEvent(int card) {
    return "game-PopHelpUpgrade" + std::to_string(card);
}

std::string FirebaseManager::timeReleaseEvent(int step) {
    return "game-timeRelease" + std::to_string(step);
}

std::string FirebaseManager::couponEvent(std::string_view code) {
    std::string upper(code);
    // Changes ASCII letters only, whatever the locale; bytes of multi-byte characters pass
    // unchanged, so the text is still valid for the cut in bounded().
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return withOutsideText("coupon-", upper);
}

std::string FirebaseManager::crossPromotionEvent(std::string_view entry) {
    return withOutsideText("CrossPromotion-", entry);
}

std::string FirebaseManager::crossPromotionClickEvent(std::string_view entry) {
    return withOutsideText("CrossPromotion-", entry, "-click");
}

std::string FirebaseManager::bounded(std::string_view text, std::size_t limit) {
    std::string out(text.substr(0, characterBoundary(text, limit)));
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so this replacement can't break
    // one, and the length stays the same.
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return out;
}

void FirebaseManager::init(const std::shared_ptr<rt::MovieClip>& /*root*/) {
    onceStore().load();
    service() = rt::Runtime::current().services().analytics();
    // Must follow the assignment to service(), which supported() reads.
    const auto analytics = supported();
    Debug::log(std::string("FirebaseManager-isSupported: ") + (analytics ? "true" : "false"));
    if (!analytics)
        return;
    const rt::AnalyticsStartResult started = analytics->start();
    switch (started.state) {
    case rt::AnalyticsStart::Ready: {
        std::string names;
        for (const auto& [name, value] : started.options)
            names += (names.empty() ? "" : ", ") + name;
        Debug::log("FirebaseManager-options: " + names);
        break;
    }
    case rt::AnalyticsStart::Failed:
        Debug::log("FirebaseManager-CHECK YOUR CONFIGURATION FILES");
        break;
    case rt::AnalyticsStart::NotConfigured:
        Debug::log("FirebaseManager-APPLICATION NOT CONFIGURED");
        break;
    }
}

void FirebaseManager::logEvent(std::string_view name, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const Params& params) {
    const auto analytics = supported();
    if (!analytics)
        return;
    // The cap is applied here as well, so it also covers names put together elsewhere, including
    // the "once-" that once() puts in front.
    rt::AnalyticsEvent event{bounded(name, NAME_LIMIT), {}};
    if (key && value)
        event.params[*key] = *value;
    // Written after `key`, so an entry of `params` with the same name replaces its value.
    for (const auto& [k, v] : params)
        event.params[k] = v;
    Debug::log("#FirebaseManager-logEvent(" + event.name + ")");
    analytics->logEvent(event);
}

void FirebaseManager::once(std::size_t index, std::string_view name, const std::optional<std::string>& key,
                           const std::optional<std::string>& value, const Params& params) {
    // Support is tested before anything is marked: on a device without analytics the index stays
    // open and can still be reported later.
    if (!supported() || !isEnable(index))
        return;
    const nlohmann::json& data = onceStore().load();
    const auto stored = data.find("list");
    // The array grows on demand; a list spoiled by hand is started afresh rather than trusted.
    nlohmann::json list = stored != data.end() && stored->is_array() ? *stored : nlohmann::json::array();
    // Pads with false up to the index: for index 5 and a list of 2, four entries are added, making
    // 6, and the last is then set.
    while (list.size() <= index)
        list.push_back(false);
    list[index] = true;
    // Saved before the report, so a run cut off between the two loses the event instead of sending
    // it twice.
    onceStore().save({{"list", list}});
    logEvent("once-" + std::string(name), key, value, params);
}

bool FirebaseManager::isEnable(std::size_t index) {
    // Answering false makes once() stop here, before it would pad the list to a huge index.
    if (index >= ONCE_INDEX_LIMIT) {
        rt::Log::warning("FirebaseManager: once-index " + std::to_string(index) + " is out of range");
        return false;
    }
    const nlohmann::json& data = onceStore().load();
    const auto list = data.find("list");
    // The list reaches only as far as the highest index marked, so an index past its end has not
    // been reported.
    if (list == data.end() || !list->is_array() || index >= list->size())
        return true;
    // Only a stored true closes an index; false, null or a number leaves it open.
    return (*list)[index] != true;
}

} // namespace game
