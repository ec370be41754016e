/*
 * Plays the naming scene through the real title button and display list, then looks at the name
 * field, the next button and the saved record. The path runs from the title to the intro scene,
 * through the opening egg, and into the game, where the same name must appear. Button visibility
 * is tested after a frame has run, since it follows the text once per frame.
 */
#include "game/customParts/CustomData.h"
#include "game/framework/agg.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <set>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class NamingTest : public PlayFixture {
protected:
    // Waits for the scene name to change, then runs one more frame so that the scene's per-frame
    // work has happened before a test looks.
    void toNaming() {
        toTitle();
        tap("btn_start1");
        advanceUntil([this] { return Framework::current().scene->scene == "intro"; });
        frames(1);
    }
    // Gives null when the object is absent or is no text field, so tests assert it before reading
    // text.
    std::shared_ptr<rt::TextField> field() {
        return std::dynamic_pointer_cast<rt::TextField>(at("tf_intro"));
    }
    std::shared_ptr<rt::DisplayObject> next() { return at("btn_game_start"); }
};

TEST_F(NamingTest, TheNameFieldStartsWithARandomNameAndTheNextButtonFollowsItsText) {
    toNaming();
    ASSERT_TRUE(field());
    ASSERT_TRUE(next());
    EXPECT_FALSE(field()->text().empty());
    EXPECT_TRUE(next()->visible());

    // A click in the frame that emptied the field (the button still shows) names nothing.
    field()->setText("");
    tap("btn_game_start");
    EXPECT_FALSE(Framework::current().data->memoryLoad().firstName);
    frames(1);
    EXPECT_FALSE(next()->visible());
    tap("btn_random");
    EXPECT_FALSE(field()->text().empty());
    frames(1);
    EXPECT_TRUE(next()->visible());
    field()->setText("Z");
    frames(1);
    EXPECT_TRUE(next()->visible());
}

TEST_F(NamingTest, TheNextButtonKeepsTheNameOpensTheEggAndTheGameFollows) {
    toNaming();
    field()->setText("Mr Lemon");
    frames(1);
    tap("btn_game_start");
    // The name must reach both the saved record and the pet's custom data.
    EXPECT_EQ(Framework::current().data->memoryLoad().firstName, "Mr Lemon");
    EXPECT_EQ(Framework::current().data->custom->name, "Mr Lemon");
    EXPECT_FALSE(next()->visible());
    auto egg = std::dynamic_pointer_cast<rt::MovieClip>(at("agg"));
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->currentLabel(), agg::OPEN);
    // The per-frame test has stopped: the button stays hidden with a name in the field.
    frames(3);
    EXPECT_FALSE(next()->visible());

    advanceUntil([this] { return Framework::current().scene->scene == "game"; });
    ASSERT_TRUE(logic().pet);
    auto name = std::dynamic_pointer_cast<rt::TextField>(at("tf_name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Mr Lemon");
}

TEST_F(NamingTest, ANameGivenBeforeReplacesTheRandomOne) {
    toTitle();
    // Set before the tap, so the name is already stored when the intro scene fills its field.
    Framework::current().data->memoryLoad().firstName = "Bun";
    tap("btn_start1");
    advanceUntil([this] { return Framework::current().scene->scene == "intro"; });
    EXPECT_EQ(field()->text(), "Bun");
}

} // namespace
} // namespace game::testing
