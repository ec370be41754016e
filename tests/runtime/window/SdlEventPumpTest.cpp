/*
 * Feeds hand-built SDL events to the event pump and checks what reaches the stage and the GPU
 * layer beneath it. The pump turns window points or finger fractions into stage pixels and passes
 * them to the input router. A press taken by the display list stays there, and other presses go to
 * the layer with their moves and release. Keys, text, activation and closing pass through the same
 * handle() call, whose result says whether to keep running.
 */
#include "runtime/window/SdlEventPump.h"

#include "runtime/InputRouter.h"
#include "runtime/Keyboard.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/TouchEvent.h"
#include "tests/runtime/RuntimeFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::window::SdlEventPump;
using Phase = rt::gpu::TouchPhase;

// `which` names the mouse that sent the event. SDL uses SDL_TOUCH_MOUSEID there for the mouse
// events it makes out of touches, and 0 serves as an ordinary mouse.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in points as it does for
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

/// What the GPU layer beneath was touched with, in its units (the stage's pixels here).
struct Beneath {
    Phase phase;
    double x, y;
};

/// A 200 x 100 stage whose left half holds a button; the right half is empty, so presses
/// there belong to the GPU layer beneath, whose pad covers the whole stage.
class SdlEventPumpTest : public rt::testing::RuntimeFixture {
protected:
    // The members are built in the order they are declared: the router needs the stage and the
    // pump needs the router, so stage, input and pump must stay in that order.
    SdlEventPumpTest() : stage(std::make_shared<rt::Stage>(200, 100)), input(stage), pump(input) {
        button = std::make_shared<rt::Sprite>();
        // The colour does not matter. The fill gives the sprite an area that presses can hit.
        button->graphics().beginFill(0);
        button->graphics().drawRect(0, 0, 100, 100);
        stage->addChild(button);
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { log.push_back("down"); });
        button->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { log.push_back("click"); });
        pump.setWindowGeometry(100, 50, 2.0, 2.0); // a high-density window: 2 pixels per point

        layer = std::make_shared<rt::gpu::GpuLayer>(
            stage, [] { return std::make_shared<rt::gpu::GpuSprite>(); }, rt::Rectangle{0, 0, 200, 100});
        layer->start();
        // The pad is added to the layer's root only after start() and a moment of virtual time, so
        // the layer has had its turn to create that root.
        advance(std::chrono::milliseconds{1});
        pad = std::make_shared<rt::gpu::GpuQuad>(200, 100);
        layer->root()->addChild(pad);
        pad->addEventListener(rt::gpu::TouchEvent::TOUCH, [this](rt::Event& e) {
            const auto touch = static_cast<rt::gpu::TouchEvent&>(e).getTouch(pad.get());
            beneath.push_back({touch->phase(), touch->globalX(), touch->globalY()});
        });
    }

    std::shared_ptr<rt::Stage> stage;
    rt::InputRouter input;
    SdlEventPump pump;
    std::shared_ptr<rt::Sprite> button;
    std::shared_ptr<rt::gpu::GpuLayer> layer;
    std::shared_ptr<rt::gpu::GpuQuad> pad;
    std::vector<std::string> log;
    std::vector<Beneath> beneath;
};

TEST_F(SdlEventPumpTest, PressesTheDisplayListTakesStayThere) {
    pump.handle(mouseButton(true, 10, 10));
    pump.handle(mouseMove(20, 10));
    pump.handle(mouseButton(false, 20, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));
    EXPECT_TRUE(beneath.empty());
    // The pointer was last at x = 20 points, which is 20 * 2 = 40 stage pixels.
    EXPECT_DOUBLE_EQ(stage->pointerPosition().x, 40); // window points to stage pixels
}

TEST_F(SdlEventPumpTest, OtherPressesFallThroughWithTheirMovesAndRelease) {
    // No button is down here, so this move must leave no entry in the layer's list; the count of
    // three below covers only press, move and release.
    pump.handle(mouseMove(75, 25)); // hovering reaches only the stage
    pump.handle(mouseButton(true, 75, 25));
    pump.handle(mouseMove(80, 30));
    pump.handle(mouseButton(false, 80, 30));
    ASSERT_EQ(beneath.size(), 3u);
    EXPECT_EQ(beneath[0].phase, Phase::Began);
    // 75 points * 2 = 150 pixels, in the empty right half; the release at y = 30 points likewise
    // arrives at 60.
    EXPECT_DOUBLE_EQ(beneath[0].x, 150);
    EXPECT_EQ(beneath[1].phase, Phase::Moved);
    EXPECT_EQ(beneath[2].phase, Phase::Ended);
    EXPECT_DOUBLE_EQ(beneath[2].y, 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(SdlEventPumpTest, TouchesBecomePressesAndExtraFingersOnlyReachTheLayerBeneath) {
    // SDL's mouse copies of touches are ignored: the touches themselves count.
    pump.handle(mouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());
    pump.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f)); // (20, 50) on the button
    // 0.9 * 200 = 180 pixels across. The first finger holds the pointer, so this one cannot press
    // anything on the stage and goes to the layer alone.
    pump.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.5f)); // a second finger
    EXPECT_TRUE(layer->hasTouch());
    // The second finger lifts first, which shows that each up is matched by finger id: it ends the
    // layer's touch and leaves the press on the button alone.
    pump.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.5f));
    EXPECT_FALSE(layer->hasTouch()) << "the second finger's own up ends its touch";
    pump.handle(finger(SDL_FINGERUP, 7, 0.1f, 0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));
    ASSERT_EQ(beneath.size(), 2u);
    // The fraction is a float, so 0.9f * 200 is not exactly 180 and needs a tolerance.
    EXPECT_NEAR(beneath[0].x, 180, 1e-3);
    EXPECT_EQ(beneath[1].phase, Phase::Ended);
}

TEST_F(SdlEventPumpTest, AClickInTheWindowDoesWhatTheSameTapOfAScriptDoes) {
    // Window points (x, y) are stage pixels (2x, 2y): on the button, then on the layer beneath.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{75, 25}}) {
        SCOPED_TRACE(x);
        log.clear();
        beneath.clear();
        pump.handle(mouseButton(true, x, y));
        pump.handle(mouseButton(false, x, y));
        const auto windowLog = log;
        const auto windowBeneath = beneath.size();
        log.clear();
        beneath.clear();
        // The script skips the window, so the test does the doubling itself. Both routes meet in
        // the same router and must leave the same traces.
        input.pointerDown(2.0 * x, 2.0 * y); // what the script mode calls
        input.pointerUp(2.0 * x, 2.0 * y);
        EXPECT_EQ(log, windowLog);
        EXPECT_EQ(beneath.size(), windowBeneath);
        // A press on the layer leaves two entries, Began and Ended, while a press on the button
        // leaves none there and fills the log. The two sides agree only if exactly one target got
        // the press.
        EXPECT_EQ(windowLog.empty(), windowBeneath == 2) << "the button or the layer, not both";
    }
}

TEST_F(SdlEventPumpTest, KeysUseTheRuntimeCodes) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        std::uint32_t code;
        std::uint32_t ch;
    };
    // Escape and Android's back key share one code and carry no character. A letter keeps its
    // upper-case code with or without Shift; only the character changes from 'a' to 'A'.
    const Case cases[] = {
        {SDLK_ESCAPE, 0, rt::Keyboard::BACK, 0},
        {SDLK_AC_BACK, 0, rt::Keyboard::BACK, 0},
        {SDLK_BACKSPACE, 0, rt::Keyboard::BACKSPACE, 8},
        {SDLK_a, 0, 'A', 'a'},
        {SDLK_a, KMOD_LSHIFT, 'A', 'A'},
        {SDLK_7, 0, '7', '7'},
        {SDLK_RETURN, 0, rt::Keyboard::ENTER, 13},
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        auto& k = static_cast<rt::KeyboardEvent&>(e);
        seen.emplace_back(k.keyCode(), k.charCode());
    });
    for (const Case& c : cases)
        pump.handle(key(true, c.sym, c.mod));
    // Stops here if a key was lost or doubled, since the loop below pairs both lists by index.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].code) << i;
        EXPECT_EQ(seen[i].second, cases[i].ch) << i;
    }
}

TEST_F(SdlEventPumpTest, TypedTextReachesTheFocusedField) {
    auto field = std::make_shared<rt::TextField>();
    field->setType(rt::TextField::Type::Input);
    stage->addChild(field);
    stage->setFocus(field);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last two bytes are a single character in UTF-8. One backspace must remove both, leaving
    // "Bo" and not half a character.
    std::strcpy(e.text.text, "Bo\xc3\xa9");
    pump.handle(e);
    pump.handle(key(true, SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "Bo");
}

TEST_F(SdlEventPumpTest, ActivationCycleSendsEachChangeOnce) {
    std::vector<std::string> cycle;
    // The watcher is never added to the stage, so these events have to reach listeners outside the
    // display list too.
    auto watcher = std::make_shared<rt::Sprite>();
    watcher->addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { cycle.push_back("activate"); });
    watcher->addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { cycle.push_back("deactivate"); });
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The window is already inactive after losing focus, so this second sign of the same state
    // must send nothing. Restoring and then regaining focus is the same case the other way round.
    pump.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(pump.active());
    pump.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    pump.handle(background);
    background.type = SDL_APP_DIDENTERFOREGROUND;
    pump.handle(background);
    EXPECT_EQ(cycle, (std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}));
}

TEST_F(SdlEventPumpTest, CloseAndQuitAskToStop) {
    // An ordinary event returns true, meaning carry on; closing the window returns false and
    // leaves the quit request set for later callers.
    EXPECT_TRUE(pump.handle(mouseMove(1, 1)));
    EXPECT_FALSE(pump.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(pump.quitRequested());
}

} // namespace
