/*
 * Runs a promotion as a chain of asynchronous steps: a list is fetched and parsed, the installed
 * apps are taken out, and one of the remaining entries is picked in rotation and handed to
 * PopCrossPromotion, which can come back through errorPhase for a replacement. The steps share one
 * RunState kept in a slot of the current framework run. Each start raises the chain number, and
 * the callbacks compare the number they captured with it, so a late answer to an earlier start
 * changes nothing.
 */
#include "game/mobile/CrossPromotion.h"

#include "game/framework/Framework.h"
#include "game/mobile/PopCrossPromotion.h"
#include "game/utils/SharedMemory.h"
#include "runtime/Clock.h"
#include "runtime/JsonReader.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/InstalledApps.h"
#include "runtime/services/ServiceRegistry.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

namespace {

struct RunState {
    // Weak, so a pending chain does not keep the clip alive; it is locked only when a window is
    // about to be made.
    std::weak_ptr<rt::MovieClip> root;
    std::vector<CrossPromotionEntry> list;
    CrossPromotionEntry select;
    /// Numbers the chains; an answer of an earlier chain is dropped.
    unsigned chain = 0;
    int fallbacks = 0;
    std::set<rt::HttpClient::RequestId> requests;

    // Copying is barred because the destructor cancels requests: a destroyed copy would cancel
    // those still in use by the original.
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    // No answer may come to a run that has ended.
    ~RunState() {
        // The runtime can be gone by the time this state is destroyed; then there is nothing to
        // cancel on.
        if (auto* runtime = rt::Runtime::tryCurrent()) {
            for (const auto id : requests)
                runtime->http().cancel(id);
        }
    }
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

// A missing key or a value of another type gives an empty string, so a malformed entry never makes
// get throw: {"str": 5} reads as "".
std::string text(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

CrossPromotionEntry readEntry(const nlohmann::json& entry) {
    // The values fill the struct by position, so their order must match the field order of
    // CrossPromotionEntry.
    return {text(entry, "package"), text(entry, "pic"), text(entry, "link"), text(entry, "str")};
}

std::string serviceUrl(const char* path) {
    return rt::Runtime::current().settings().getString("SERVER_BASE_URL") + path;
}

/// A GET whose answer reaches `then` only while its chain is the current one.
void fetch(const std::string& url, rt::HttpFields query, unsigned chain,
           std::function<void(const std::string& body)> then) {
    auto& http = rt::Runtime::current().http();
    // The callback is built before get returns the id, so both share this cell, which is filled in
    // afterwards.
    auto id = std::make_shared<rt::HttpClient::RequestId>(0);
    *id = http.get(url, std::move(query),
                   [id, chain, then = std::move(then)](const rt::HttpResponse& response) {
                       // Forgotten before the checks below, so that failed and outdated answers
                       // leave no finished id behind either.
                       run().requests.erase(*id);
                       if (chain != run().chain || !response.ok())
                           return;
                       then(response.body);
                   });
    run().requests.insert(*id);
}

} // namespace

const std::vector<CrossPromotionEntry>& CrossPromotion::ar_list() {
    return run().list;
}

const CrossPromotionEntry& CrossPromotion::select() {
    return run().select;
}

void CrossPromotion::start(const std::shared_ptr<rt::MovieClip>& root, const std::string& /*packageId*/) {
    RunState& state = run();
    state.root = root;
    state.fallbacks = 0;
    const unsigned chain = ++state.chain;
    const auto dummy = std::to_string(rt::Runtime::current().clock().deviceTime().count());
    fetch(serviceUrl(LIST_PATH), {{"dummy", dummy}}, chain,
          [chain](const std::string& body) { listArrived(body, chain); });
}

void CrossPromotion::listArrived(const std::string& body, unsigned chain) {
    std::string why;
    // Nesting from outside is refused before anything copies it.
    const auto answer = rt::JsonReader::parse(body, why).value_or(nlohmann::json());
    // A failed parse has become a null value, which is no array; the previous list then stays as
    // it was.
    if (!answer.is_array())
        return;
    RunState& state = run();
    state.list.clear();
    for (const auto& entry : answer) {
        if (entry.is_object())
            state.list.push_back(readEntry(entry));
    }
    const auto apps = rt::Runtime::current().services().installedApps();
    if (!apps) {
        // Without the service no app counts as installed, so every listed entry is a candidate.
        choose({});
        return;
    }
    apps->query([chain](const std::vector<std::string>& installed) {
        // Checked again because another start may have happened while the query was under way.
        if (chain == run().chain)
            choose(installed);
    });
}

void CrossPromotion::choose(const std::vector<std::string>& installed) {
    RunState& state = run();
    std::vector<CrossPromotionEntry> candidates;
    for (const auto& entry : state.list) {
        if (std::find(installed.begin(), installed.end(), entry.package) == installed.end())
            candidates.push_back(entry);
    }
    // This also protects the remainder below from a division by zero.
    if (candidates.empty())
        return;
    SharedMemory store(STORE_NAME);
    nlohmann::json& data = store.load();
    std::uint64_t count = 0;
    if (const auto it = data.find(KEY_COUNT); it != data.end() && it->is_number()) {
        // The bounds keep the cast to an unsigned integer defined, and below 1e15 a double still
        // holds every whole number exactly. A fraction is cut off: 3.7 counts as 3.
        const double stored = it->get<double>();
        // A count spoiled by hand starts the turn over rather than breaking it.
        if (std::isfinite(stored) && stored >= 0 && stored < 1e15)
            count = static_cast<std::uint64_t>(stored);
    }
    store.save({{KEY_COUNT, count + 1}});
    // With a stored count of 7 and 3 candidates, 7 % 3 = 1 picks the second one, and 8 has been
    // stored for the next turn. The count is saved before the picture loads, so a failed picture
    // uses up its turn too.
    state.select = candidates[count % candidates.size()];
    PopCrossPromotion::create(state.root.lock(), state.select);
}

void CrossPromotion::errorPhase() {
    RunState& state = run();
    if (state.fallbacks >= FALLBACK_LIMIT)
        return;
    // Counted before the request is sent, so a fetch that fails uses up one of the tries as well.
    state.fallbacks += 1;
    fetch(serviceUrl(FALLBACK_PATH), {}, state.chain, [](const std::string& body) {
        std::string why;
        // Nesting from outside is refused before anything copies it.
        const auto answer = rt::JsonReader::parse(body, why).value_or(nlohmann::json());
        if (!answer.is_object())
            return;
        run().select = readEntry(answer);
        PopCrossPromotion::create(run().root.lock(), run().select);
    });
}

} // namespace game
