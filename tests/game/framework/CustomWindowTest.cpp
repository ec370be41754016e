/*
 * Works the window in which the player dresses the pet, by pressing its buttons by path and
 * letting the slides run. A pressed choice goes into the shared looks, from there to the pet's
 * clip and to the saved record, and the test reads all three. Setup brings the game past the
 * premium tutorial first, so the back key belongs to the window. Opening switches the play state
 * to CUSTOM, and closing slides the window out and hides it.
 */
#include "game/CustomWindow.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/customParts/CName.h"
#include "game/customParts/CustomData.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameUI.h"
#include "game/framework/PlayState.h"
#include "game/framework/SceneName.h"
#include "game/gpu/PetGpu.h"
#include "game/popup/Popup.h"
#include "game/ui/BackManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class CustomWindowTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Past the premium tutorial, whose pages take the back key while they show.
        toTitle();
        Framework::current().data->saveEnable(MarkFlag::FIRST_PREMIUM);
        startGame(ClearStage::IDLE);
        // Waits out the interface's set-up delay and two seconds more, so the buttons can be found
        // by path.
        advance(GameUI::SET_UP_DELAY + milliseconds{2'000});
    }
    // Looked up anew at each call; null if there is no such window on the path.
    std::shared_ptr<CustomWindow> window() {
        return std::dynamic_pointer_cast<CustomWindow>(at("custom_mc"));
    }
    CustomData& looks() { return *Framework::current().data->custom; }
    // The event goes directly to the named object, so nothing lying above it can take the press.
    void press(const std::string& path) {
        auto object = at(path);
        ASSERT_TRUE(object) << path;
        object->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true));
    }
    void openWindow() {
        press("btns.btn_custom");
        ASSERT_EQ(logic().state(), PlayState::CUSTOM);
        // Long enough for the opening slide to end, which the check against openX() relies on.
        advance(milliseconds{600});
    }
    // A missing picture gives an empty text, which matches neither "on" nor "off".
    std::string pictureLabel(int i) {
        auto picture = std::dynamic_pointer_cast<rt::MovieClip>(at("custom_mc.img" + std::to_string(i)));
        return picture ? picture->currentLabel() : "";
    }
    /// The frame the pet's clip shows for one part.
    int petFrame(const char* part) {
        // The eye sits one level deeper than the other parts, inside a sprite of its own. Frames
        // count from 1, so 0 stands for a part whose clip was not found.
        auto clip = pet().mc;
        if (std::string(part) == CustomData::EYE)
            clip = clip->getChildByName<rt::gpu::GpuSprite>(PetGpu::EYE)
                       ->getChildByName<rt::gpu::GpuClip>(PetGpu::EYE_ITEM);
        else
            clip = clip->getChildByName<rt::gpu::GpuClip>(part);
        return clip ? clip->currentFrame() : 0;
    }
};

TEST_F(CustomWindowTest, AChoiceShowsOnThePetWithinAFrameIsSavedAndIsLitWhenReopened) {
    openWindow();
    EXPECT_EQ(window()->x(), window()->openX());
    press("custom_mc.btn_eye");
    EXPECT_EQ(window()->currentLabel(), "eye");
    press("custom_mc.btn5");
    EXPECT_EQ(looks().eye(), 5u);
    frames(1);
    // Part value 5 shows as frame 6, because value 0 already takes frame 1.
    EXPECT_EQ(petFrame(CustomData::EYE), 6);
    // The choice is saved while the window is still open; closing is not what saves it.
    EXPECT_EQ(Framework::current().data->memoryLoad().custom_eye, 5u);
    press("custom_mc.img_custom_close");
    advance(milliseconds{400});
    EXPECT_FALSE(window()->visible());
    EXPECT_EQ(window()->x(), CustomWindow::CLOSED_X);

    openWindow();
    // The window comes back on the eye page with the saved choice lit and the other seven off.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pictureLabel(i), i == 5 ? "on" : "off") << i;
    press("custom_mc.btn_head");
    press("custom_mc.btn2");
    frames(1);
    EXPECT_EQ(petFrame(CustomData::HEAD), 3);
    EXPECT_EQ(pictureLabel(2), "on");
    EXPECT_EQ(Framework::current().data->memoryLoad().custom_head, 2u);
}

TEST_F(CustomWindowTest, TheDiceNeverChangeTheBody) {
    // A value other than 0, so a dice throw that cleared the body would be noticed as well.
    looks().setBody(6);
    openWindow();
    // One throw could hit the old body value by chance; twenty in a row make that very unlikely.
    for (int i = 0; i < 20; ++i) {
        press("custom_mc.btn_random");
        ASSERT_EQ(looks().body(), 6u);
        EXPECT_LT(looks().head(), 8u);
        EXPECT_LT(looks().eye(), 8u);
        EXPECT_LT(looks().etc(), 8u);
    }
}

TEST_F(CustomWindowTest, BackWhileCustomisingClosesLikeTheClosePicture) {
    openWindow();
    // The same key has two meanings: in this state it closes the window, and afterwards it opens a
    // popup.
    BackManager::back();
    EXPECT_EQ(logic().state(), PlayState::GROW);
    EXPECT_EQ(Popup::getLength(), 0u) << "no quit question over the window";
    advance(milliseconds{400});
    EXPECT_FALSE(window()->visible());
    // Out of the window, the back key offers to quit again.
    ASSERT_EQ(Framework::current().scene->scene, SceneName::GAME);
    BackManager::back();
    EXPECT_EQ(Popup::getLength(), 1u);
}

TEST_F(CustomWindowTest, ClosingDuringTheOpeningSlideSlidesBackFromWhereItIs) {
    press("btns.btn_custom");
    advance(milliseconds{200});
    const double midway = window()->x();
    // The window slides from CLOSED_X down to openX(), so a value strictly between them proves
    // that it is still moving.
    ASSERT_GT(midway, window()->openX());
    ASSERT_LT(midway, CustomWindow::CLOSED_X);
    press("custom_mc.img_custom_close");
    frames(1);
    // A close that first jumped to the open position would put x well below midway. The 1 leaves
    // room for rounding.
    EXPECT_GE(window()->x(), midway - 1);
    advance(milliseconds{400});
    EXPECT_EQ(window()->x(), CustomWindow::CLOSED_X);
}

TEST_F(CustomWindowTest, ANameLabelFollowsPartChangesNotARename) {
    openWindow();
    std::shared_ptr<rt::TextField> field;
    // The label is found by its type among the window's children.
    for (const auto& child : window()->children())
        if (auto name = std::dynamic_pointer_cast<CName>(child))
            field = std::dynamic_pointer_cast<rt::TextField>(name->getChildByName("tf"));
    ASSERT_TRUE(field);
    const std::string before = field->text();
    looks().name = "Renamed";
    // The name is a plain field that announces nothing, so the label keeps its old text until a
    // part is set.
    EXPECT_EQ(field->text(), before);
    press("custom_mc.btn1");
    EXPECT_EQ(field->text(), "Renamed");
    // The longest name the naming field takes, in wide letters, still fits the label.
    looks().name = "WWWWWWWWWWWW";
    press("custom_mc.btn2");
    EXPECT_LE(field->textWidth(), field->boxWidth());
}

} // namespace
} // namespace game::testing
