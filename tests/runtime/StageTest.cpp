/*
 * Feeds pointer, key, text, resize and frame calls straight into a Stage and checks which display
 * object receives which event. Pointer input finds its target by position, stacking order, mouse
 * flags, hit area and mask, and the event then bubbles up to the stage. Keys and text go to the
 * object with focus, and keys go to the stage itself when there is none. Frame and activation
 * events take another path: they reach registered listeners whether or not their objects are on
 * the stage. Results are mostly collected as strings, so the order of events is checked along with
 * their targets.
 */
#include "runtime/Stage.h"

#include "runtime/Keyboard.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextEvent.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

// Draws the rectangle from the sprite's own origin and lets x and y place it in the parent, so a
// button at 100 with a width of 200 covers 100 to 300 there.
std::shared_ptr<Sprite> button(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

class StageInput : public ::testing::Test {
protected:
    // Adds back first, so front lies on top where they overlap. The stage gets the same listeners
    // as the two buttons, so an event on a button is logged twice, once at the target and once
    // after bubbling, while an event aimed at the stage is logged once.
    void SetUp() override {
        stage->addChild(back);
        stage->addChild(front);
        for (DisplayObject* s :
             {static_cast<DisplayObject*>(back.get()), static_cast<DisplayObject*>(front.get()),
              static_cast<DisplayObject*>(stage.get())}) {
            for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
                // The loop variables s and type are captured by value, because the listener runs
                // long after the loop has moved on.
                s->addEventListener(type, [this, s, type](Event& e) {
                    if (e.currentTarget() == s)
                        log.push_back(std::string(type) + "@" +
                                      static_cast<DisplayObject*>(e.target())->name() +
                                      (s == static_cast<DisplayObject*>(stage.get()) ? " (stage)" : ""));
                });
            }
        }
        // Listeners read the name when an event arrives, so setting it after they are attached is
        // early enough.
        stage->setName("stage");
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<Sprite> back = button("back", 0, 0, 200, 200);
    // Shares the square from 100 to 200 with back. Of the points used below, (150, 150) lies on
    // both, (50, 50) only on back and (250, 250) only on front.
    std::shared_ptr<Sprite> front = button("front", 100, 100, 200, 200);
    std::vector<std::string> log;
};

TEST_F(StageInput, TopMostObjectTakesThePressAndClickNeedsDownAndUpOnIt) {
    EXPECT_TRUE(stage->pointerDown(150, 150));
    stage->pointerUp(150, 150);
    // The click follows the mouseUp, after that event has finished bubbling to the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@front", "mouseDown@front (stage)", "mouseUp@front",
                                             "mouseUp@front (stage)", "click@front", "click@front (stage)"}));

    log.clear();
    stage->pointerDown(150, 150);
    stage->pointerUp(50, 50); // released over another object: no click
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@front", "mouseDown@front (stage)", "mouseUp@back",
                                             "mouseUp@back (stage)"}));

    log.clear();
    EXPECT_FALSE(stage->pointerDown(500, 500)) << "nothing but the stage: not taken";
    stage->pointerUp(500, 500);
    // With press and release both on the bare stage, the stage itself is clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@stage (stage)", "mouseUp@stage (stage)",
                                             "click@stage (stage)"}));
}

TEST_F(StageInput, ClickGoesToTheAncestorWhenReleasedOffTheChildButOnTheParent) {
    // Its position is relative to front, which sits at 100, so on the stage it covers 110 to 130.
    auto icon = button("icon", 10, 10, 20, 20);
    front->addChild(icon);
    std::vector<std::string> clicks;
    front->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        clicks.push_back(static_cast<DisplayObject*>(e.target())->name());
    });
    stage->pointerDown(115, 115); // on the icon
    stage->pointerUp(250, 250);   // on the button, off the icon
    // The release hit an ancestor of the pressed icon, so the click is aimed at that ancestor;
    // front is its target, not merely a stop on the way up from the icon.
    EXPECT_EQ(clicks, std::vector<std::string>{"front"});
    clicks.clear();
    stage->pointerDown(250, 250);
    stage->pointerUp(115, 115); // down on the parent, up on the child: not a click
    EXPECT_TRUE(clicks.empty());
}

TEST_F(StageInput, MouseEnabledAndMouseChildrenDecideTheTarget) {
    // A drawn shape child makes its parent the target.
    auto art = std::make_shared<Shape>();
    art->graphics().beginFill(0);
    art->graphics().drawRect(0, 0, 50, 50);
    auto holder = std::make_shared<Sprite>();
    holder->setName("holder");
    holder->addChild(art);
    holder->setX(400);
    stage->addChild(holder);
    EXPECT_EQ(stage->objectUnderPoint(410, 10), holder.get());

    // An overlay that takes no touches lets presses through to what lies beneath.
    auto overlay = button("overlay", 0, 0, 640, 960);
    overlay->setMouseEnabled(false);
    overlay->setMouseChildren(false);
    // The child fills the stage as well, so turning off mouseEnabled alone would not be enough:
    // the child would still take the press, as the next step shows.
    overlay->addChild(button("overlayChild", 0, 0, 640, 960));
    stage->addChild(overlay);
    EXPECT_EQ(stage->objectUnderPoint(150, 150), front.get());

    // mouseEnabled false alone: its own children still take presses.
    overlay->setMouseChildren(true);
    EXPECT_EQ(stage->objectUnderPoint(150, 150)->name(), "overlayChild");
    // Hidden so that the checks below reach front again.
    overlay->setVisible(false);

    // mouseChildren false: the container takes presses meant for its children.
    auto inner = button("inner", 0, 0, 10, 10);
    front->addChild(inner);
    front->setMouseChildren(false);
    // The point lies on inner, which covers 100 to 110 on the stage, yet front is reported while
    // its children are shut out.
    EXPECT_EQ(stage->objectUnderPoint(105, 105), front.get());
    front->setMouseChildren(true);
    EXPECT_EQ(stage->objectUnderPoint(105, 105), inner.get());

    // A disabled text field above a button: the button gets the press.
    auto label = std::make_shared<TextField>();
    front->addChild(label);
    // The label was added last and lies on top. It takes the press at (50, 50) of its own space
    // although no text or size was set.
    EXPECT_EQ(stage->objectUnderPoint(150, 150), label.get());
    label->setMouseEnabled(false);
    EXPECT_EQ(stage->objectUnderPoint(150, 150), front.get());
}

TEST_F(StageInput, HitAreaAndMaskShapeWhereAnObjectCanBePressed) {
    // A transparent rectangle as hit area widens the press region beyond the art.
    auto list = std::make_shared<Sprite>();
    list->setName("list");
    auto extent = std::make_shared<Sprite>();
    // A fill with zero alpha, on a sprite that is also invisible, still counts: a hit area works
    // by its drawn shape, not by what can be seen.
    extent->graphics().beginFill(0, 0);
    extent->graphics().drawRect(0, 0, 100, 600);
    extent->setVisible(false);
    list->addChild(extent);
    list->setHitArea(extent);
    list->setX(500);
    stage->addChild(list);
    // The list has no drawing of its own. Placed at x 500, its hit area covers 500 to 600 across
    // and 0 to 600 down.
    EXPECT_EQ(stage->objectUnderPoint(550, 500), list.get());

    // Masked: only the part under the mask can be pressed; the mask itself takes nothing.
    auto window = std::make_shared<Shape>();
    window->graphics().beginFill(0);
    // Drawn in stage coordinates, since the shape itself stays at the origin: the opening is 500
    // to 600 across and 0 to 100 down.
    window->graphics().drawRect(500, 0, 100, 100);
    stage->addChild(window);
    list->setMask(window);
    EXPECT_EQ(stage->objectUnderPoint(550, 50), list.get());
    // Still inside the hit area, but below the mask, so the press falls through to the stage.
    EXPECT_EQ(stage->objectUnderPoint(550, 500), stage.get());
}

TEST_F(StageInput, RemovedDuringReleaseGetsNoClick) {
    // Press and release both land on front, which would make a click, but this listener takes
    // front off the stage before the click is due.
    front->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { stage->removeChild(front.get()); });
    stage->pointerDown(150, 150);
    stage->pointerUp(150, 150);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click@front"), 0);
}

TEST(StageKeys, KeysGoToTheFocusAndBubbleToTheStage) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto field = std::make_shared<TextField>();
    field->setType(TextField::Type::Input);
    stage->addChild(field);
    std::vector<std::string> seen;
    // Listens on the stage only, so keys sent to the field are seen here by bubbling; target tells
    // the two cases apart.
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto& key = static_cast<KeyboardEvent&>(e);
        seen.push_back(std::to_string(key.keyCode()) + (e.target() == stage.get() ? "@stage" : "@field"));
        if (key.keyCode() == Keyboard::BACK)
            e.preventDefault();
    });
    EXPECT_FALSE(stage->keyDown(Keyboard::BACK)) << "prevented";
    stage->pointerDown(10, 10); // a press on the input field focuses it
    EXPECT_EQ(stage->focus(), field);
    // The result is true because the listener prevents only BACK. The code of 'A' is 65, which
    // gives the "65@field" entry below.
    EXPECT_TRUE(stage->keyDown('A', 'a'));
    stage->pointerDown(600, 900); // elsewhere: focus cleared
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(Keyboard::BACK) + "@stage", "65@field"}));

    stage->setFocus(field);
    // The stage must not go on sending keys to an object that is no longer in its tree.
    stage->removeChild(field.get());
    EXPECT_EQ(stage->focus(), nullptr) << "focus does not survive leaving the stage";
}

TEST(StageKeys, TypingRespectsMaxCharsAndBackspaceRemovesWholeCodePoints) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto field = std::make_shared<TextField>();
    field->setType(TextField::Type::Input);
    // The limit counts code points, not bytes: two from the first input and two from the second
    // fill it, and "xyz" is dropped.
    field->setMaxChars(4);
    stage->addChild(field);
    int changes = 0;
    stage->addEventListener(Event::CHANGE, [&](Event&) { ++changes; }); // CHANGE bubbles
    stage->setFocus(field);

    stage->textInput("한글");
    stage->textInput("é😀xyz"); // only two more code points fit
    EXPECT_EQ(field->text(), "한글é😀");
    EXPECT_EQ(field->length(), 4);
    stage->textInput("z");
    EXPECT_EQ(field->text(), "한글é😀");
    // Two inputs altered the text. The one into the full field did not, so it sent no CHANGE.
    EXPECT_EQ(changes, 2);

    // Each step removes one whole character although their UTF-8 lengths differ: four bytes for
    // the emoji, two for the accented letter and three for each Korean syllable. Cutting single
    // bytes would leave invalid text.
    for (const char* expected : {"한글é", "한글", "한", ""}) {
        stage->keyDown(Keyboard::BACKSPACE);
        EXPECT_EQ(field->text(), expected);
    }
    stage->keyDown(Keyboard::BACKSPACE); // empty: nothing to delete, no change
    // Two inputs and four deletions; the Backspace on the empty field adds nothing.
    EXPECT_EQ(changes, 6);

    // A listener may keep text out, or keep Backspace from editing.
    field->addEventListener(TextEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    stage->textInput("q");
    EXPECT_EQ(field->text(), "");
    // setText is not typing, so the TEXT_INPUT listener, still attached, does not keep this text
    // out.
    field->setText("ab");
    field->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) { e.preventDefault(); });
    stage->keyDown(Keyboard::BACKSPACE);
    EXPECT_EQ(field->text(), "ab");

    // Dynamic fields take no typing even with focus.
    auto label = std::make_shared<TextField>();
    stage->addChild(label);
    stage->setFocus(label);
    stage->textInput("x");
    EXPECT_EQ(label->text(), "");
}

TEST(StageSettings, ResizeAnnouncesOnlyRealChangesAndFrameRateStaysSane) {
    auto stage = std::make_shared<Stage>(640, 960);
    int resizes = 0;
    stage->addEventListener(Event::RESIZE, [&](Event&) { ++resizes; });
    // Equal to the size given at construction, so no RESIZE is sent.
    stage->resize(640, 960);
    stage->resize(1080, 1920);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->stageWidth(), 1080);
    stage->setFrameRate(45);
    // Zero and negative rates are ignored, and the last valid rate stays in force.
    stage->setFrameRate(0);
    stage->setFrameRate(-3);
    EXPECT_EQ(stage->frameRate(), 45);
}

// Counts calls through a member function, the form that listen and unlisten take. unlisten is
// given the same event, object and function as listen to name the registration it removes.
class Counter final : public Sprite {
public:
    void onFrame(Event&) { ++frames; }
    int frames = 0;
};

TEST(StageBroadcast, EnterFrameReachesOffStageListenersAndSkipsDeadOnes) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto onStage = std::make_shared<Counter>();
    auto offStage = std::make_shared<Counter>();
    auto doomed = std::make_shared<Counter>();
    stage->addChild(onStage);
    // The copies of the pointers in the braced list last only as long as the loop, so they do not
    // keep doomed alive at the reset below.
    for (auto& c : {onStage, offStage, doomed})
        c->listen(Event::ENTER_FRAME, c, &Counter::onFrame);

    stage->broadcastEnterFrame();
    doomed.reset();
    stage->broadcastEnterFrame();
    EXPECT_EQ(onStage->frames, 2);
    // This counter was never added to the stage, yet it has received both broadcasts.
    EXPECT_EQ(offStage->frames, 2);

    // Removed listeners stop; added again, they resume.
    offStage->unlisten(Event::ENTER_FRAME, offStage.get(), &Counter::onFrame);
    stage->broadcastEnterFrame();
    EXPECT_EQ(offStage->frames, 2);
    offStage->listen(Event::ENTER_FRAME, offStage, &Counter::onFrame);
    stage->broadcastEnterFrame();
    EXPECT_EQ(offStage->frames, 3);
}

TEST(StageBroadcast, ChangesDuringABroadcastTakeEffectSafely) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto late = std::make_shared<Counter>();
    auto victim = std::make_shared<Counter>();
    auto killer = std::make_shared<Sprite>();
    int lateRegistrations = 0;
    // Registered before victim, so it runs first and destroys victim while that listener is still
    // waiting for its turn.
    killer->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        victim.reset(); // dies before its turn in this broadcast
        // The count lets only the first broadcast register late; a second registration would blur
        // the frame count checked at the end.
        if (lateRegistrations++ == 0)
            late->listen(Event::ENTER_FRAME, late, &Counter::onFrame);
    });
    victim->listen(Event::ENTER_FRAME, victim, &Counter::onFrame);
    stage->broadcastEnterFrame();
    EXPECT_EQ(late->frames, 0) << "registered during the broadcast: waits for the next";
    stage->broadcastEnterFrame();
    EXPECT_EQ(late->frames, 1);
}

TEST(StageBroadcast, ActivationReachesEveryListener) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto root = std::make_shared<Sprite>();
    auto loose = std::make_shared<Sprite>();
    stage->addChild(root);
    std::vector<std::string> seen;
    root->addEventListener(Event::ACTIVATE, [&](Event&) { seen.push_back("root+"); });
    root->addEventListener(Event::DEACTIVATE, [&](Event&) { seen.push_back("root-"); });
    loose->addEventListener(Event::DEACTIVATE, [&](Event&) { seen.push_back("loose-"); });
    stage->deactivate();
    stage->activate();
    // loose is not on the stage but is reached all the same. It listens only for DEACTIVATE, so it
    // adds nothing on activation.
    EXPECT_EQ(seen, (std::vector<std::string>{"root-", "loose-", "root+"}));
}

} // namespace
} // namespace rt
