#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/HttpRequest.h"

#include <memory>
#include <string>

namespace game {

class PopUpdate;

/// The version switch: lets the maker's service ask the player to update the app.
///
/// Once per run, when the save store announces the app version (rt::Event::INIT on
/// Framework::current().data, shortly after start-up), it POSTs the platform (`os`: "android" or "ios")
/// and the version (`version`) to its address with a `dummy` cache-breaker. An empty answer
/// means nothing to do. A JSON object answer shows the update window (PopUpdate) on the
/// platform stage, scaled like the main stage: with a close button when `a` is 2 (an optional
/// update), without one otherwise (a forced update); `b` is the update link. Anything else, and
/// a failed request, shows nothing; there is no retry.
///
/// The hub makes one for the run and keeps it. COMPLETE is sent on it when the window leaves
/// the stage.
class VersionCheck final : public rt::EventDispatcher {
public:
    static constexpr const char* PATH = "/doraz/server/switch.php";

    /// `url`: SERVER_BASE_URL + PATH. Builds the request; sends nothing yet.
    explicit VersionCheck(std::string url);
    ~VersionCheck() override;

    const std::string& url() const { return request_.url; }
    /// The update link of the last answer.
    const std::string& url_update() const { return url_update_; }
    /// The update window, once shown.
    const std::shared_ptr<PopUpdate>& pop() const { return pop_; }

    /// "android" when the device's maker string names Android, "ios" when it names iOS, and
    /// "android" for anything else.
    static std::string platformName();

private:
    void send();
    void answered(const rt::HttpResponse& response);
    void show(bool closable);

    rt::HttpRequest request_;
    std::string url_update_;
    std::shared_ptr<PopUpdate> pop_;
    rt::ListenerHandle initListener_;
    rt::ListenerHandle popListener_;
    rt::HttpClient::RequestId loading_ = 0;
    bool sent_ = false;
};

} // namespace game
