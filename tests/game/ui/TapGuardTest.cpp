#include "game/ui/TapGuard.h"

#include "game/ui/AppleScroll.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

#include <memory>
#include <vector>

namespace game::testing {
namespace {

TEST(TapGuard, AMoveOfTwentyScreenPixelsOrMoreMakesThePressADrag) {
    struct Case {
        std::vector<rt::Point> moves;
        bool tap;
    };
    const Case cases[] = {
        {{}, true},
        {{{100, 219.9}}, true},
        {{{112, 216}}, false},             // 12, 16: exactly 20 away
        {{{125, 200}, {100, 200}}, false}, // back where it began: a drag stays a drag
        {{{119, 200}, {81, 200}}, true},   // far apart, but each within 20 of the press
    };
    for (const auto& c : cases) {
        TapGuard guard;
        EXPECT_FALSE(guard.isTap()) << "nothing is pending before a press";
        guard.press(100, 200);
        for (const auto& m : c.moves)
            guard.move(m.x, m.y);
        EXPECT_EQ(guard.isTap(), c.tap) << c.moves.size() << " moves";
        guard.press(0, 0);
        EXPECT_TRUE(guard.isTap()) << "the next press starts afresh";
    }
}

/// A shop list in a drag scroller: rows whose whole area is a buy button, each row feeding its
/// own guard from its press and move events, as the shop rows do.
class TapGuardScrollTest : public EffectStageFixture {
protected:
    void SetUp() override {
        EffectStageFixture::SetUp();
        list_ = std::make_shared<rt::Sprite>();
        for (int i = 0; i < 12; ++i) {
            auto row = std::make_shared<rt::Sprite>();
            row->setY(i * 100);
            auto btn = std::make_shared<rt::Sprite>();
            btn->graphics().beginFill(0x3a8ee6);
            btn->graphics().drawRect(0, 0, 600, 80);
            btn->graphics().endFill();
            row->addChild(btn);
            list_->addChild(row);
            row->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& e) {
                auto& m = static_cast<rt::MouseEvent&>(e);
                guard_.press(m.stageX(), m.stageY());
            });
            row->addEventListener(rt::MouseEvent::MOUSE_MOVE, [this](rt::Event& e) {
                auto& m = static_cast<rt::MouseEvent&>(e);
                guard_.move(m.stageX(), m.stageY());
            });
            btn->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) {
                ++clicks_;
                if (guard_.isTap())
                    ++purchases_;
            });
        }
        list_->setY(100);
        root().addChild(list_);
        scroll_ = AppleScroll::create(list_, {0, 100, 640, 500});
        scroll_->direction = AppleScroll::VERTICAL;
        frames(1);
    }

    std::shared_ptr<rt::Sprite> list_;
    std::shared_ptr<AppleScroll> scroll_;
    TapGuard guard_;
    int clicks_ = 0;
    int purchases_ = 0;
};

TEST_F(TapGuardScrollTest, ADragOfTheListIsNoPurchaseButATapIs) {
    // Press on the third row's button, drag the list 25 pixels up, release over the button.
    const double restY = list_->y();
    stage().pointerDown(300, 340);
    stage().pointerMove(300, 315);
    frames(10);
    stage().pointerUp(300, 315);
    EXPECT_EQ(clicks_, 1) << "the release lands on the pressed button, so it clicks";
    EXPECT_EQ(purchases_, 0);
    EXPECT_LT(list_->y(), restY - 20) << "the list followed the finger";

    frames(30);
    const double movedY = list_->y();
    stage().pointerDown(300, 340);
    stage().pointerUp(300, 340);
    frames(30);
    EXPECT_EQ(clicks_, 2);
    EXPECT_EQ(purchases_, 1);
    EXPECT_DOUBLE_EQ(list_->y(), movedY) << "a tap does not scroll";
}

} // namespace
} // namespace game::testing
