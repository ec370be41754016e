/*
 * Drives tweens on the fixture's simulated time and checks the values they write, the events they
 * send and how long the engine holds them. Each advance runs the frames that fall due; the engine
 * moves its playing tweens, which write through the setter of their target and send FINISH at the
 * end. A stopped or finished tween leaves the engine, and its size shows that. The easing curves
 * are checked apart from this, as plain functions of a share of time from 0 to 1.
 */
#include "runtime/Tween.h"

#include "runtime/Easing.h"
#include "runtime/FrameLoop.h"
#include "runtime/TweenEngine.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::Easing;
using rt::Tween;
using rt::TweenTarget;

/// Anything with named numeric properties, as a display object has them.
class Thing final {
public:
    // An unknown name gives nullopt and not 0, so a missing property can be told from one that is
    // zero. Gauge below has no such answer, and TweenTarget::property accepts both forms.
    std::optional<double> getProperty(std::string_view name) const {
        const auto it = values_.find(std::string(name));
        return it == values_.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // Creates the property if the name is new, so it has no failure to report.
    bool setProperty(std::string_view name, double value) {
        values_[std::string(name)] = value;
        return true;
    }

private:
    std::map<std::string, double> values_;
};

/// The plain form: a number for every name.
struct Gauge {
    // The starting level, which createTo must pick up as the beginning of its tween.
    double level = 2.0;
    double getProperty(const std::string&) const { return level; }
    void setProperty(const std::string&, double value) { level = value; }
};

class TweenTest : public rt::testing::RuntimeFixture {
protected:
    double value = 0;
    int changes = 0;
    int finishes = 0;

    // Both functions reach the fixture's value through this, so a tween on this target must not be
    // advanced once the fixture is gone.
    TweenTarget target() {
        return {[this] { return value; }, [this](double v) { value = v; }, {}};
    }
    // Counts events from this point on; whatever the tween did while being created is not counted.
    // Returns the tween so that the call can wrap its creation.
    std::shared_ptr<Tween> watched(std::shared_ptr<Tween> tween) {
        tween->addEventListener(Tween::CHANGE, [this](rt::Event&) { ++changes; });
        tween->addEventListener(Tween::FINISH, [this](rt::Event&) { ++finishes; });
        return tween;
    }
};

// An easing that never reaches 1 by itself: the finish must still land on the end value.
TEST_F(TweenTest, EndsExactlyOnTheFinishValue) {
    auto tween = watched(Tween::create(
        target(), [](double t) { return t * 0.97; }, 10.0, 0.3, 1.0));
    // The start value is written on creation, before a single frame has run.
    EXPECT_EQ(value, 10.0);
    advance(500ms);
    EXPECT_TRUE(tween->isPlaying());
    // About half way the eased share is 0.5 * 0.97 = 0.485, which puts the value near 10 - 9.7 *
    // 0.485 = 5.3.
    EXPECT_GT(value, 0.3);
    advance(600ms);
    // At full time the easing yields only 0.97, which would leave 10 - 9.7 * 0.97 = 0.591. The
    // exact comparison passes only if the last step writes the finish value itself.
    EXPECT_EQ(value, 0.3);
    EXPECT_EQ(tween->position(), 0.3);
    // 1.1 s have gone by, but the time is held at the duration.
    EXPECT_EQ(tween->time(), 1.0);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(runtime().tweens().size(), 0u);
}

TEST_F(TweenTest, FollowsTheCurveOnClockTime) {
    // The result is dropped on purpose of brevity: the engine holds the tween while it plays.
    Tween::create(target(), Easing::quadOut, 0.0, 100.0, 2.0);
    advance(1000ms);
    // The last frame before 1000 ms falls at exactly 1000 ms (45 frames a second).
    EXPECT_DOUBLE_EQ(value, 100.0 * Easing::quadOut(0.5));
}

TEST_F(TweenTest, StopStaysWhereItIsWithoutFinish) {
    auto tween = watched(Tween::create(target(), Easing::linear, 0.0, 100.0, 1.0));
    advance(400ms);
    const double stoppedAt = value;
    tween->stop();
    // Far beyond the one second duration, so a tween that was still running would have reached 100
    // and finished.
    advance(2s);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(runtime().tweens().size(), 0u);

    // Resuming plays on from the same point in its time.
    tween->resume();
    advance(300ms);
    // 400 ms before the stop and 300 ms after it make 700 ms, hence 70. At 100 a second one frame
    // is worth about 2.2, so the tolerance covers a step of one frame.
    EXPECT_NEAR(value, 70.0, 2.5);
    advance(400ms);
    EXPECT_EQ(value, 100.0);
    EXPECT_EQ(finishes, 1);
}

TEST_F(TweenTest, YoyoOfAFinishedTweenMakesAnEndlessPulse) {
    auto tween = watched(Tween::create(target(), Easing::quadInOut, 1.0, 1.2, 0.5));
    std::vector<double> ends;
    // Called from within the finish: yoyo swaps begin and finish and sets the same tween playing
    // again, so each leg ends in this listener and starts the next one.
    tween->addEventListener(Tween::FINISH, [&](rt::Event&) {
        ends.push_back(value);
        tween->yoyo();
    });
    // Four legs need 2000 ms. Even if each end waits for the next frame, a leg is 23 frames or
    // about 511 ms, and four are about 2044 ms, so the fifth leg has begun but cannot have ended.
    advance(2100ms);
    EXPECT_EQ(ends, (std::vector<double>{1.2, 1.0, 1.2, 1.0}));
    EXPECT_TRUE(tween->isPlaying());
    // Four legs done, the fifth is on its way out again.
    EXPECT_EQ(tween->begin(), 1.0);
    EXPECT_EQ(tween->finish(), 1.2);
    EXPECT_DOUBLE_EQ(tween->duration(), 0.5);
    // The listener refers to local variables and the engine would keep the endless tween going, so
    // it is stopped before they go out of scope.
    tween->stop();
}

TEST_F(TweenTest, EngineKeepsAnUnheldTweenToItsEnd) {
    { Tween::create(target(), Easing::backOut, 0.0, 5.0, 0.25); }
    // The caller's pointer died with the block above, so the engine must own the tween itself.
    EXPECT_EQ(runtime().tweens().size(), 1u);
    advance(1s);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(runtime().tweens().size(), 0u);
}

TEST_F(TweenTest, PropertyTargetsAreHeldWeakly) {
    auto thing = std::make_shared<Thing>();
    ASSERT_TRUE(thing->setProperty("alpha", 1.0));
    // createTo takes no start value; it reads the property's present 1.0 and runs from there to 0.
    auto tween = watched(Tween::createTo(TweenTarget::property(thing, "alpha"), Easing::linear, 0.0, 1.0));
    EXPECT_EQ(tween->begin(), 1.0);
    advance(500ms);
    // The value falls by about 0.022 a frame, so 0.03 allows one frame of lag. If the property
    // were missing, -1 would fail the check.
    EXPECT_NEAR(thing->getProperty("alpha").value_or(-1), 0.5, 0.03);
    // Drops the last owner. Had the target kept a shared pointer, the tween would run on and count
    // a finish.
    thing.reset();
    advance(1s);
    // The target went away: the tween stops quietly instead of finishing on nothing.
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(tween->isPlaying());

    auto gauge = std::make_shared<Gauge>();
    auto fill = Tween::createTo(TweenTarget::property(gauge, "level"), Easing::linear, 4.0, 0.5);
    EXPECT_EQ(fill->begin(), 2.0);
    advance(1s);
    EXPECT_EQ(gauge->level, 4.0);
}

TEST_F(TweenTest, FinishListenerMayStartOtherTweens) {
    double other = 0;
    auto first = Tween::create(target(), Easing::linear, 0.0, 1.0, 0.1);
    std::shared_ptr<Tween> second;
    // Runs while the engine is moving its tweens, so a tween may be added to the engine in the
    // middle of that pass. The new one is stored outside the listener and must still play to its
    // end.
    first->addEventListener(Tween::FINISH, [&](rt::Event&) {
        second = Tween::create({[&] { return other; }, [&](double v) { other = v; }, {}}, Easing::linear, 0.0,
                               1.0, 0.1);
    });
    advance(1s);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(other, 1.0);
}

// One curve and whether it may leave the range from 0 to 1 between its ends.
struct EasingCase {
    const char* name;
    double (*fn)(double);
    bool overshoots;
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    const EasingCase cases[] = {
        {"linear", Easing::linear, false},       {"quadIn", Easing::quadIn, false},
        {"quadOut", Easing::quadOut, false},     {"quadInOut", Easing::quadInOut, false},
        {"backIn", Easing::backIn, true},        {"backOut", Easing::backOut, true},
        {"backInOut", Easing::backInOut, true},  {"cubicOut", Easing::cubicOut, false},
        {"quartOut", Easing::quartOut, false},   {"quintOut", Easing::quintOut, false},
        {"sineOut", Easing::sineOut, false},     {"expoOut", Easing::expoOut, false},
        {"circOut", Easing::circOut, false},     {"elasticOut", Easing::elasticOut, true},
        {"bounceOut", Easing::bounceOut, false},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.fn(0.0), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(c.fn(1.0), 1.0, 1e-12) << c.name;
        bool outside = false;
        // Samples 0.01 to 0.99; the two ends were checked above.
        for (int i = 1; i < 100; ++i) {
            const double v = c.fn(i / 100.0);
            // The small margin keeps rounding at the limits from counting as an overshoot.
            outside = outside || v < -1e-12 || v > 1.0 + 1e-12;
        }
        // Works both ways: a curve marked as overshooting must leave the range, and the others
        // must stay in it.
        EXPECT_EQ(outside, c.overshoots) << c.name;
    }
    EXPECT_DOUBLE_EQ(Easing::quadInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(Easing::quadOut(0.5), 0.75);
    // The customary back overshoot is about 10 %.
    double peak = 0;
    // Steps of 0.001 are fine enough: a curve is flat near its peak, so the highest sample misses
    // it by far less than the tolerance of 0.005.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Easing::backOut(i / 1000.0));
    EXPECT_NEAR(peak, 1.1, 0.005);
}

} // namespace
