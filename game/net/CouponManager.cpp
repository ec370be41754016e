#include "game/net/CouponManager.h"

#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/LocalNotificationManager.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/Runtime.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace game {

namespace {

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

/// The answer as a number, the way the service's plain-text answers are read: white space
/// around it ignored, an empty text 0, anything that is not wholly a number none.
std::optional<double> number(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    if (begin == end)
        return 0.0;
    const std::string trimmed = text.substr(begin, end - begin);
    char* stop = nullptr;
    const double value = std::strtod(trimmed.c_str(), &stop);
    if (stop != trimmed.c_str() + trimmed.size())
        return std::nullopt;
    return value;
}

} // namespace

CouponManager::CouponManager(std::string url) : url_(std::move(url)) {}

CouponManager::~CouponManager() {
    remove();
}

std::string CouponManager::normalise(std::string_view code) {
    std::string upper(code);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool CouponManager::isEnable(std::string_view code) {
    if (!Framework::current().data)
        return true;
    const auto& redeemed = Framework::current().data->memoryLoad().coupon;
    const auto it = redeemed.find(normalise(code));
    return it == redeemed.end() || !it->second;
}

void CouponManager::check(std::string_view code) {
    if (loading_ || removed_)
        return;
    code_ = normalise(code);
    // No code is that long; refusing here keeps pasted junk off the service.
    if (code_.empty() || code_.size() > MAX_CODE_LENGTH) {
        finish(rt::Event::CANCEL);
        return;
    }
    loading_ = true;
    // The client encodes the field: whatever was typed cannot change the address.
    request_ =
        rt::Runtime::current().http().get(url_, {{"code", code_}}, [this](const rt::HttpResponse& response) {
            request_ = 0;
            answered(response);
        });
}

void CouponManager::remove() {
    removed_ = true;
    loading_ = false;
    if (request_ == 0)
        return;
    if (auto* runtime = rt::Runtime::tryCurrent())
        runtime->http().cancel(request_);
    request_ = 0;
}

void CouponManager::answered(const rt::HttpResponse& response) {
    loading_ = false;
    if (!response.ok()) {
        finish(rt::Event::CANCEL);
        return;
    }
    const auto read = number(response.body);
    value_ = read.value_or(0);
    // Only whole gems can be paid: infinity, fractions, no number at all and anything below
    // one gem are as worthless as 0.
    if (!read || !std::isfinite(*read) || *read < 1 || std::floor(*read) != *read) {
        finish(rt::Event::CANCEL);
        return;
    }
    if (!isEnable(code_) || !Framework::current().data) {
        finish(rt::Event::CLOSE);
        return;
    }
    Framework::current().data->memoryLoad().coupon[code_] = true;
    Framework::current().data->memorySave();
    finish(rt::Event::COMPLETE);
    FirebaseManager::logEvent(FirebaseManager::couponEvent(code_));
    LocalNotificationManager::initNotification();
}

void CouponManager::finish(const char* type) {
    dispatchEvent(rt::Event(type));
}

} // namespace game
