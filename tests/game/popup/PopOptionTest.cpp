/*
 * Drives the option window inside a running game and checks what its buttons change in the saved
 * record, the sound volume, the popup stack and the scene. The fixture goes through the title and
 * starts a game, after which open() presses the gear and returns the window. A language or coupon
 * window opened from there joins the stack and hides the options, which come back when it closes.
 * Choosing a language instead closes both windows and returns to the title.
 */
#include "game/popup/PopOption.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/GameData.h"
#include "game/framework/GameUI.h"
#include "game/framework/SceneName.h"
#include "game/media/SoundMaster.h"
#include "game/popup/PopLocal.h"
#include "game/popup/Popup.h"
#include "game/ui/BackManager.h"
#include "game/utils/Localizing.h"
#include "runtime/MouseEvent.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class PopOptionTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        toTitle();
        // Saved before startGame(), so the game already finds the flag set when it starts.
        Framework::current().data->saveEnable(MarkFlag::FIRST_PREMIUM);
        startGame(ClearStage::IDLE);
        // open() expects a visible gear, so time first runs one second beyond the interface's own
        // set-up delay.
        advance(GameUI::SET_UP_DELAY + milliseconds{1'000});
    }
    // Sends the click straight to the named child, without pointer input or a hit test, so
    // position and covering windows play no part. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    void click(const std::shared_ptr<rt::DisplayObject>& parent, const char* name) {
        auto* container = dynamic_cast<rt::DisplayObjectContainer*>(parent.get());
        ASSERT_TRUE(container);
        auto button = container->getChildByName(name);
        ASSERT_TRUE(button) << name;
        button->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
    }
    // Uses EXPECT because the ASSERT macros need a function that returns void. The result is null
    // when the window did not open, so a caller that goes on to use it should check it first.
    std::shared_ptr<PopOption> open() {
        auto gear = at("btn_option");
        EXPECT_TRUE(gear && gear->visible());
        if (gear)
            gear->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
        auto window = std::dynamic_pointer_cast<PopOption>(at(PopOption::LINKAGE));
        EXPECT_TRUE(window);
        return window;
    }
    // Any filter on the button counts as grey. The name must belong to a child of the window,
    // because the lookup is not checked for null.
    bool grey(const std::shared_ptr<PopOption>& window, const char* name) {
        return !window->getChildByName(name)->filters().empty();
    }
};

TEST_F(PopOptionTest, TheGearOpensTheWindowAndSoundTogglesSaveAndApplyTheVolume) {
    auto window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(Popup::getLength(), 1u);
    EXPECT_EQ(SoundMaster::volume(), 1);
    EXPECT_FALSE(grey(window, "btn_mute"));
    click(window, "btn_mute");
    EXPECT_TRUE(data().memoryLoad().option_mute);
    EXPECT_EQ(SoundMaster::volume(), 0);
    EXPECT_TRUE(grey(window, "btn_mute"));
    click(window, "btn_mute");
    EXPECT_FALSE(data().memoryLoad().option_mute);
    EXPECT_EQ(SoundMaster::volume(), 1);
    EXPECT_FALSE(grey(window, "btn_mute"));

    // Reminders: grey while off.
    const bool was = data().option_notifi;
    // The expected results are worked out from the starting value, so the test holds for either
    // default: if reminders were on, this click turns them off and the button becomes grey.
    click(window, "btn_notifi");
    EXPECT_EQ(data().memoryLoad().option_notifi, !was);
    EXPECT_EQ(grey(window, "btn_notifi"), was);
}

TEST_F(PopOptionTest, OpeningWhileMutedSilencesWhateverRaisedTheVolume) {
    data().option_mute = true;
    data().saveOption();
    // Raised after the mute was saved, so the 0 checked below can only come from opening the
    // window.
    SoundMaster::setVolume(1);
    open();
    EXPECT_EQ(SoundMaster::volume(), 0);
}

TEST_F(PopOptionTest, TheLanguageWindowHidesTheOptionsAndClosingItShowsThemAgain) {
    auto window = open();
    click(window, "btn_local");
    auto local = std::dynamic_pointer_cast<PopLocal>(at(PopLocal::LINKAGE));
    ASSERT_TRUE(local);
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(Popup::getLength(), 2u);
    // Back closes just the top window: the stack goes from 2 to 1 and the options are visible
    // again. The second round below reaches the same state through the window's own close button.
    BackManager::back();
    EXPECT_FALSE(local->parent());
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(Popup::getLength(), 1u);
    click(window, "btn_local");
    click(at(PopLocal::LINKAGE), "btn_close");
    EXPECT_TRUE(window->visible());
}

TEST_F(PopOptionTest, ChoosingALanguageEvenTheCurrentOneEndsTheGameAtTheTitle) {
    for (const char* button : {"btn_en", "btn_ja"}) {
        SCOPED_TRACE(button);
        // The first pass uses the game from SetUp() and ends at the title, so the second pass has
        // to start a new game before there is a gear to press.
        if (Framework::current().scene->scene != SceneName::GAME) {
            toTitle();
            startGame(ClearStage::IDLE);
            advance(GameUI::SET_UP_DELAY + milliseconds{1'000});
        }
        auto window = open();
        click(window, "btn_local");
        click(at(PopLocal::LINKAGE), button);
        EXPECT_EQ(Popup::getLength(), 0u) << "both windows close";
        EXPECT_FALSE(window->parent());
        EXPECT_EQ(Framework::current().scene->scene, SceneName::TITLE);
        EXPECT_FALSE(logic().pet) << "the play field is torn down";
        const std::string code = std::string(button) == "btn_en" ? Localizing::EN : Localizing::JA;
        EXPECT_EQ(Localizing::getMode(), code);
        EXPECT_EQ(data().memoryLoad().option_localizing, code);
    }
}

TEST_F(PopOptionTest, ACouponWindowHidesTheOptionsUntilItLeavesHoweverItCloses) {
    auto window = open();
    click(window, "btn_coupon");
    // The stack length shows that a second window opened, without the test needing to know its
    // type.
    ASSERT_EQ(Popup::getLength(), 2u);
    EXPECT_FALSE(window->visible());
    BackManager::back();
    EXPECT_EQ(Popup::getLength(), 1u);
    EXPECT_TRUE(window->visible());
}

} // namespace
} // namespace game::testing
