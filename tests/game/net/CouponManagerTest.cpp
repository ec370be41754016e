/*
 * Drives the coupon client through a fake transport: a code goes out, the test supplies the body
 * and status, and the manager answers with an event. COMPLETE means gems to pay, CLOSE a code
 * already used on this device, and CANCEL a code that is refused or a request that failed. A paid
 * code is marked in the save record, and isEnable() tells whether a code is still unused.
 */
#include "game/net/CouponManager.h"

#include "game/SaveRecord.h"
#include "runtime/Settings.h"
#include "runtime/net/Url.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {
namespace {

class CouponManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The mark of a used code lives in the save record, so the store is set up before a
        // manager exists.
        withSaveStore();
        coupon_ = make();
    }
    void TearDown() override {
        // Released before the base fixture is torn down, the reverse of SetUp().
        coupon_.reset();
        ServiceFixture::TearDown();
    }
    std::shared_ptr<CouponManager> make() {
        auto coupon = std::make_shared<CouponManager>(runtime().settings().getString("SERVER_BASE_URL") +
                                                      CouponManager::PATH);
        // Any manager made here reports to the same events_, including one that replaces coupon_
        // in mid-test.
        for (const char* type : {rt::Event::COMPLETE, rt::Event::CLOSE, rt::Event::CANCEL})
            coupon->addEventListener(type, [this](rt::Event& e) { events_.push_back(e.type()); });
        return coupon;
    }
    /// Sends `code`, answers with `body` and gives what the manager sent.
    std::vector<std::string> redeem(const std::string& code, const std::string& body, int status = 200) {
        // Cleared first, so the result holds only the events of this code.
        events_.clear();
        coupon_->check(code);
        reply(body, status);
        return events_;
    }
    SaveRecord& record() { return Framework::current().data->memoryLoad(); }

    std::shared_ptr<CouponManager> coupon_;
    std::vector<std::string> events_;
};

using Events = std::vector<std::string>;

TEST_F(CouponManagerTest, ACodeWorthGemsPaysOncePerDevice) {
    EXPECT_EQ(redeem("LEMON", "100"), Events{rt::Event::COMPLETE});
    EXPECT_EQ(coupon_->value(), 100);
    EXPECT_TRUE(record().coupon.at("LEMON"));
    EXPECT_EQ(logged("coupon-LEMON"), 1u);
    EXPECT_FALSE(CouponManager::isEnable("LEMON"));
    EXPECT_TRUE(CouponManager::isEnable("OTHER"));

    // The service still answers 100; the mark on the device is what turns the answer into CLOSE,
    // with no second log entry.
    EXPECT_EQ(redeem("LEMON", "100"), Events{rt::Event::CLOSE});
    EXPECT_EQ(logged("coupon-LEMON"), 1u);
}

TEST_F(CouponManagerTest, TheCodeIsSentMarkedAndTestedInUpperCase) {
    EXPECT_EQ(redeem("lemOn7", "5"), Events{rt::Event::COMPLETE});
    const auto& request = transport().sent().back().request;
    EXPECT_EQ(request.url, runtime().settings().getString("SERVER_BASE_URL") + CouponManager::PATH);
    EXPECT_EQ(request.query, (rt::HttpFields{{"code", "LEMON7"}}));
    // The test for a used code ignores case as well: "Lemon7" finds the mark left by "lemOn7".
    EXPECT_FALSE(CouponManager::isEnable("Lemon7"));
    EXPECT_EQ(redeem("LEMON7", "5"), Events{rt::Event::CLOSE});
}

TEST_F(CouponManagerTest, WhatIsTypedCannotChangeTheAddress) {
    redeem("a&dummy=1#x", "0");
    const auto& request = transport().sent().back().request;
    // An & could start a second parameter and a # could cut the address short. Both stay inside
    // the one field's value and are encoded only when the full address is built.
    EXPECT_EQ(request.query, (rt::HttpFields{{"code", "A&DUMMY=1#X"}}));
    EXPECT_EQ(request.fullUrl(), request.url + "?code=" + rt::Url::encode("A&DUMMY=1#X"));
}

TEST_F(CouponManagerTest, AnythingButAFiniteWholeNumberOfGemsReadsAsAnInvalidCode) {
    struct Case {
        const char* body;
        int status;
    };
    // "12abc" has text after its number, "1e400" is beyond the range of a double, and "2.5" is not
    // whole. The good body "100" is refused because of its status 500.
    const Case cases[] = {{"0", 200},     {"-5", 200},  {"", 200},      {"word", 200},
                          {"12abc", 200}, {"inf", 200}, {"1e400", 200}, {"nan", 200},
                          {"100", 500},   {"2.5", 200}, {"0.5", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(redeem("CODE", c.body, c.status), Events{rt::Event::CANCEL});
        // A refused code is not marked as used, which also lets the cases share one code.
        EXPECT_TRUE(CouponManager::isEnable("CODE"));
    }
    events_.clear();
    coupon_->check("CODE");
    fail();
    EXPECT_EQ(events_, Events{rt::Event::CANCEL}) << "a failed request reads as an invalid code";
}

TEST_F(CouponManagerTest, SpacesAroundTheNumberAndAWholeNumberInDecimalFormAreRead) {
    EXPECT_EQ(redeem("WHOLE", "3.0"), Events{rt::Event::COMPLETE});
    EXPECT_EQ(coupon_->value(), 3);
    // The blanks and the line break around the 7 are skipped, unlike the letters in "12abc".
    EXPECT_EQ(redeem("SPACED", " 7 \r\n"), Events{rt::Event::COMPLETE});
    EXPECT_EQ(coupon_->value(), 7);
}

TEST_F(CouponManagerTest, AnEmptyOrOverlongCodeIsRefusedWithoutAsking) {
    // Lengths of zero and one above the limit; a code of exactly the limit is accepted at the end.
    for (const std::string& code : {std::string(), std::string(CouponManager::MAX_CODE_LENGTH + 1, 'A')}) {
        SCOPED_TRACE(code.size());
        events_.clear();
        coupon_->check(code);
        EXPECT_EQ(events_, Events{rt::Event::CANCEL});
        EXPECT_FALSE(coupon_->isLoading());
    }
    EXPECT_TRUE(transport().sent().empty());
    EXPECT_EQ(redeem(std::string(CouponManager::MAX_CODE_LENGTH, 'b'), "1"), Events{rt::Event::COMPLETE});
}

TEST_F(CouponManagerTest, OneRequestAtATimeAndNothingAfterRemove) {
    // Removing an idle manager must not report a CANCEL.
    coupon_->remove();
    EXPECT_TRUE(events_.empty()) << "with no request open";

    coupon_ = make();
    coupon_->check("ONE");
    coupon_->check("TWO");
    EXPECT_EQ(transport().sent().size(), 1u) << "the second check is dropped";
    coupon_->remove();
    // The answer arrives after remove(): no event follows and "ONE" stays unused, so it can be
    // redeemed later.
    transport().replyOldest(200, "100");
    settle();
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(CouponManager::isEnable("ONE"));
}

} // namespace
} // namespace game::testing
