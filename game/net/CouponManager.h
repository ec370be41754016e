#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/net/HttpClient.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// Redeems a coupon code with the maker's service (GET the address with the query field
/// `code`, upper-cased; the plain-text answer is the number of gems the code is worth) and
/// remembers on this device which codes were redeemed (the save record's `coupon` map), so a
/// code pays once per device.
///
/// Outcomes, sent on the manager with the runtime's event types:
/// - COMPLETE: the code is worth `value()` gems and was not redeemed here yet; it is now
///   marked and the save record written. The listener grants the gems.
/// - CLOSE: the code is worth gems but was already redeemed here.
/// - CANCEL: the answer is not a finite whole number of at least 1, the request failed, or the
///   code is empty or longer than MAX_CODE_LENGTH (then nothing is sent, and CANCEL comes at
///   once).
///
/// One request at a time; a `check` while one is open is dropped without an event. The coupon
/// window makes one manager per opening and calls `remove()` when it leaves the stage; nothing
/// is sent after that.
class CouponManager final : public rt::EventDispatcher {
public:
    static constexpr const char* PATH = "/doraz/server/coupon.php";
    static constexpr std::size_t MAX_CODE_LENGTH = 32;

    /// `url`: SERVER_BASE_URL + PATH. Sends nothing yet.
    explicit CouponManager(std::string url);
    ~CouponManager() override;

    void check(std::string_view code);
    /// True while the code (in either case) is not marked as redeemed on this device. Creates
    /// the empty map in the live record when it is missing (without a save).
    static bool isEnable(std::string_view code);
    /// Drops the open request, if any; the manager sends nothing afterwards.
    void remove();

    /// The gems of the last answer.
    double value() const { return value_; }
    /// The upper-cased code of the open or last request.
    const std::string& code() const { return code_; }
    bool isLoading() const { return loading_; }

    /// The code as it is sent, marked and tested: ASCII letters in upper case.
    static std::string normalise(std::string_view code);

private:
    void answered(const rt::HttpResponse& response);
    void finish(const char* type);

    std::string url_;
    std::string code_;
    double value_ = 0;
    bool loading_ = false;
    bool removed_ = false;
    rt::HttpClient::RequestId request_ = 0;
};

} // namespace game
