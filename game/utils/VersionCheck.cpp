/*
 * Sends one request about the app's version and turns the answer into an update window. The
 * constructor prepares the request and waits for the INIT event of the game data, which triggers
 * the sending. The answer, if it is a JSON object, yields the link and whether the window may be
 * closed. The window then goes on the stage, and its removal from there is passed on as COMPLETE.
 */
#include "game/utils/VersionCheck.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/PopUpdate.h"
#include "runtime/Clock.h"
#include "runtime/Device.h"
#include "runtime/JsonReader.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace game {

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

/// `a` asks for an optional update when it is 2, as a number or as a text that reads 2.
bool optionalUpdate(const nlohmann::json& answer) {
    const auto a = answer.find("a");
    if (a == answer.end())
        return false;
    if (a->is_number())
        return a->get<double>() == 2;
    if (!a->is_string())
        return false;
    const std::string& text = a->get_ref<const std::string&>();
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + start, &end);
    // All three tests are needed: strtod must have read something, only blanks may follow, and the
    // value must be 2. The text " 2 " passes, while "2x" fails because "x" is left over.
    return end != text.c_str() + start && blank(end) && value == 2;
}

} // namespace

VersionCheck::VersionCheck(std::string url) {
    request_.method = rt::HttpMethod::Post;
    request_.url = std::move(url);
    request_.query = {{"dummy", std::to_string(rt::Runtime::current().clock().deviceTime().count())}};
    // Without game data there is no INIT to hear, and the request is never sent.
    if (auto& data = Framework::current().data)
        initListener_ = data->subscribe(rt::Event::INIT, [this](rt::Event&) { send(); });
}

VersionCheck::~VersionCheck() {
    // The response callback holds `this`, so a request still under way must not outlive the
    // object. The runtime itself may be gone first.
    if (auto* runtime = rt::Runtime::tryCurrent())
        runtime->http().cancel(loading_);
}

std::string VersionCheck::platformName() {
    const std::string& maker = rt::Runtime::current().device().manufacturer();
    if (maker.find("Android") != std::string::npos)
        return "android";
    if (maker.find("iOS") != std::string::npos)
        return "ios";
    return "android";
}

void VersionCheck::send() {
    // INIT may come more than once; the flag is set before sending and never cleared, so one
    // object sends at most one request.
    if (sent_)
        return;
    sent_ = true;
    request_.form = {{"os", platformName()}, {"version", Framework::current().data->VERSION}};
    loading_ = rt::Runtime::current().http().send(request_, [this](const rt::HttpResponse& response) {
        loading_ = 0;
        answered(response);
    });
}

void VersionCheck::answered(const rt::HttpResponse& response) {
    if (!response.ok() || blank(response.body))
        return;
    std::string why;
    // Nesting from outside is refused before anything copies it.
    const auto answer = rt::JsonReader::parse(response.body, why).value_or(nlohmann::json());
    if (!answer.is_object())
        return;
    const auto b = answer.find("b");
    // A missing link, or one that is not text, becomes an empty string and the window is still
    // shown.
    url_update_ = b != answer.end() && b->is_string() ? b->get<std::string>() : std::string();
    show(optionalUpdate(answer));
}

void VersionCheck::show(bool closable) {
    // pop_ is never reset, so one object shows its window at most once, even after the player has
    // closed it.
    if (pop_)
        return;
    auto* stage = Framework::current().root ? Framework::current().root->stage() : nullptr;
    auto window = std::dynamic_pointer_cast<PopUpdate>(LinkageManager::getDisplayObject(PopUpdate::LINKAGE));
    if (!stage || !window)
        return;
    pop_ = window;
    pop_->setup(url_update_, closable);
    // The window is added to the stage, not to the root, so it does not inherit the root's scale
    // and has to copy it.
    pop_->setScaleX(Framework::current().root->scaleX());
    pop_->setScaleY(Framework::current().root->scaleY());
    pop_->setX(0);
    pop_->setY(0);
    popListener_ = pop_->subscribe(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        // The same event coming up from a child of the window has a different target and must not
        // count as the window closing.
        if (e.target() == e.currentTarget())
            dispatchEvent(rt::Event(rt::Event::COMPLETE));
    });
    stage->addChild(pop_);
}

} // namespace game
