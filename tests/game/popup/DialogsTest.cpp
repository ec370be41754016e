/*
 * Works the question and rename windows as a player would: parts are found by their path, such as
 * "PopAsk.btn_yes", tapped, and judged by the events, save data and texts that change. Time
 * matters, since a question ignores its buttons at first and milestone questions keep their
 * distance, so the tests advance the clock between taps. The loops leave no window open for their
 * next case, because its taps would go by the same paths.
 */
#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/customParts/CustomData.h"
#include "game/framework/GameData.h"
#include "game/framework/GameLogic.h"
#include "game/popup/PopAsk.h"
#include "game/popup/PopName.h"
#include "game/popup/Popup.h"
#include "game/ui/BackManager.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class DialogsTest : public PlayFixture {
protected:
    // Null when the path leads to nothing or to another kind of object. The pointer does not keep
    // the field alive, so it is used before its window closes.
    rt::TextField* field(const std::string& path) { return dynamic_cast<rt::TextField*>(at(path).get()); }
};

TEST_F(DialogsTest, QuestionTakesNoAnswerInItsFirstHalfSecondAndTheBackKeySendsNone) {
    startGame(ClearStage::FIRST_ESCAPE);
    struct Case {
        const char* press; // the button, or "back"
        milliseconds after;
        int completes;
        int cancels;
        bool stillOpen;
    };
    // A tap after 100 ms is ignored and the window stays; after 600 ms it counts. The back key
    // closes even at 100 ms, and neither event is sent.
    const Case cases[] = {
        {"PopAsk.btn_yes", milliseconds{100}, 0, 0, true},
        {"PopAsk.btn_yes", milliseconds{600}, 1, 0, false},
        {"PopAsk.btn_no", milliseconds{600}, 0, 1, false},
        {"back", milliseconds{100}, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto ask = PopAsk::create();
        ASSERT_TRUE(ask);
        int completes = 0;
        int cancels = 0;
        auto yes = ask->subscribe(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
        auto no = ask->subscribe(rt::Event::CANCEL, [&](rt::Event&) { ++cancels; });
        advance(c.after);
        if (std::string(c.press) == "back")
            BackManager::back();
        else
            tap(c.press);
        EXPECT_EQ(completes, c.completes) << c.press;
        EXPECT_EQ(cancels, c.cancels) << c.press;
        EXPECT_EQ(static_cast<bool>(at("PopAsk")), c.stillOpen) << c.press;
        if (c.stillOpen)
            ask->remove();
        EXPECT_EQ(Popup::getLength(), 0u);
    }
}

TEST_F(DialogsTest, QuestionStaysAboveWhatOpensAfterIt) {
    startGame(ClearStage::FIRST_ESCAPE);
    auto ask = PopAsk::create();
    auto later = std::make_shared<rt::Sprite>();
    main().addChild(later);
    // The question's place is read after one frame, not straight after the addChild() that covered
    // it.
    frames(1);
    EXPECT_EQ(main().getChildIndex(ask.get()), main().numChildren() - 1);
}

TEST_F(DialogsTest, RenameKeepsTheNamingRulesAndReachesSaveFieldAndCans) {
    startGame(ClearStage::FIRST_ESCAPE);
    struct Case {
        const char* typed;
        const char* kept; // the pet's name afterwards
        bool closes;
    };
    // An empty name is refused and the window stays open. A long one is cut to 12 characters,
    // "Lemonade Lul", and a line break is dropped.
    const Case cases[] = {
        {"", "Pip", false},
        {"Lulu", "Lulu", true},
        {"Lemonade Lulu the Third", "Lemonade Lul", true},
        {"Po\nm", "Pom", true},
    };
    for (const auto& c : cases) {
        // The previous case has changed the name in both places, so both are put back before the
        // window reads them.
        data().memoryLoad().firstName = "Pip";
        data().custom->name = "Pip";
        tap("tf_name");
        auto* input = field("PopName.tf_name");
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text(), "Pip");
        input->setText(c.typed);
        tap("PopName.btn_done");
        EXPECT_EQ(static_cast<bool>(at("PopName")), !c.closes) << c.typed;
        EXPECT_EQ(data().memoryLoad().firstName.value_or(""), c.kept) << c.typed;
        EXPECT_EQ(data().custom->name, c.kept) << c.typed;
        // This is the field on the main screen, not the one in the window: a new name has to reach
        // it too.
        EXPECT_EQ(field("tf_name")->text(), c.kept) << c.typed;
        if (!c.closes)
            tap("PopName.btn_close");
        EXPECT_FALSE(at("PopName"));
    }
}

TEST_F(DialogsTest, MilestoneQuestionsComeInOrderTenSecondsApartAndOnlyInPlay) {
    struct Case {
        int stage;
        bool opens;
    };
    for (const Case c : {Case{ClearStage::IDLE, false}, Case{ClearStage::FIRST_ESCAPE, true}}) {
        startGame(c.stage, {}, 1e7);
        // isEnable() is true while a question is still due. Saving false puts it back into that
        // state, and opening the question ends it.
        for (int mark : {MarkFlag::ASK_10, MarkFlag::ASK_100})
            data().saveEnable(mark, false);
        EXPECT_EQ(logic().updateMSGTutori(), c.opens) << c.stage;
        if (!c.opens) {
            relaunch();
            continue;
        }
        EXPECT_FALSE(data().isEnable(MarkFlag::ASK_10));
        EXPECT_TRUE(data().isEnable(MarkFlag::ASK_100));
        // Gets past the first half second, in which the tap would be ignored.
        advance(milliseconds{600});
        const double before = lemons();
        tap("PopAsk.btn_yes");
        EXPECT_GT(lemons(), before);
        // Within ten seconds nothing opens; after them the next row does.
        advance(milliseconds{5000});
        EXPECT_FALSE(logic().updateMSGTutori());
        // The earlier check came 5,600 ms after the question opened and 5,000 after its answer;
        // this brings them to 11,100 and 10,500, so the ten seconds are over by either count.
        advance(milliseconds{5500});
        EXPECT_TRUE(logic().updateMSGTutori());
        EXPECT_FALSE(data().isEnable(MarkFlag::ASK_100));
        // No to the rating question leads to the help desk's.
        advance(milliseconds{600});
        tap("PopAsk.btn_no");
        auto* ask = dynamic_cast<PopAsk*>(at("PopAsk").get());
        ASSERT_NE(ask, nullptr);
        // The new window stands at the same path as the one just answered; need tells them apart.
        EXPECT_EQ(ask->need, 1234);
        // A check that fires outside the game scene opens nothing.
        ask->remove();
        // More than ten seconds pass, so the gap cannot be what holds the question back; leaving
        // the game scene is.
        advance(milliseconds{11000});
        Framework::current().scene->goEnding2();
        EXPECT_FALSE(logic().updateMSGTutori());
        relaunch();
    }
}

} // namespace
} // namespace game::testing
