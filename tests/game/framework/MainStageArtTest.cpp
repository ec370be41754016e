// The main stage's art as the code reads it: the library loads without a problem, every frame
// the scripts and the screens rely on holds the named instances they look up, and the story
// clips have the frames and labels their scripts run on.
#include "game/customParts/CustomPart.h"
#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/framework/MainStage.h"
#include "game/utils/GameAssets.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/DisplayPath.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"
#include "tests/runtime/TestRuntime.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

/// The art alone: the game's classes are bound, but the main stage is a plain timeline so that
/// walking its frames runs none of the game.
class MainStageArtTest : public ::testing::Test {
protected:
    /// The test's run: everything it makes goes with the fixture.
    Framework run_;

    void SetUp() override {
        // The game's classes are bound first and MainStage is registered again after them, so that
        // the plain clip is the one in force. Both come before the library loads and before any
        // clip is made.
        registerGameClasses(*library);
        library->registerClass("MainStage", [] { return std::make_shared<rt::MovieClip>(); });
        library->setRoot("generated", GameAssets::generated());
        library->load(GameAssets::file("library"));
        stage = library->createClip(MainStage::LINKAGE);
        ASSERT_TRUE(stage);
    }

    /// The problems reported so far, one a line, for a readable failure.
    std::string problems() const {
        std::string all;
        for (const auto& p : library->problems())
            all += p + "\n";
        return all;
    }

    // Collects every path that cannot be found on the current frame instead of stopping at the
    // first, so one failure names all the gaps. The caller has to move the stage to the frame it
    // means beforehand.
    std::vector<std::string> missing(const std::vector<const char*>& paths) const {
        std::vector<std::string> out;
        for (const char* path : paths) {
            if (!rt::findByPath(*stage, path))
                out.emplace_back(path);
        }
        return out;
    }

    // Name and frame must both match: a label that has moved by one frame counts as missing,
    // because scripts depend on where it sits.
    bool hasLabel(const rt::MovieClip& clip, const std::string& label, int frame) const {
        const auto& labels = clip.labels();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const auto& l) { return l.name == label && l.frame == frame; });
    }

    // Members are destroyed in reverse order, so the stage goes before the library that made it,
    // then this runtime, and the Framework declared at the top last. Keep the order when adding a
    // member.
    rt::testing::TestRuntime runtime;
    std::shared_ptr<rt::SymbolLibrary> library = std::make_shared<rt::SymbolLibrary>();
    std::shared_ptr<rt::MovieClip> stage;
};

TEST_F(MainStageArtTest, TheScenesAndLabelsAreWhereTheScriptsExpectThem) {
    struct Scene {
        const char* name;
        int first;
        int last;
    };
    // The scenes follow one another without a gap from frame 22 to 466, so a frame inserted in one
    // of them shifts all the later ones along with the frame numbers the code uses.
    const Scene expected[] = {
        {"title", 22, 23}, {"intro", 24, 25}, {"game", 26, 29}, {"ending", 30, 463}, {"ending2", 464, 466}};
    for (const auto& e : expected) {
        const auto& scenes = stage->scenes();
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.name == e.name; });
        // Must be an ASSERT, since the iterator is dereferenced on the next lines.
        ASSERT_NE(it, scenes.end()) << e.name;
        EXPECT_EQ(it->firstFrame, e.first) << e.name;
        EXPECT_EQ(it->lastFrame(), e.last) << e.name;
    }
    EXPECT_EQ(stage->totalFrames(), MainStage::FRAME_ENDING2_END);
    // This label marks the second frame of the title scene, which runs from 22 to 23.
    EXPECT_TRUE(hasLabel(*stage, "title2", 23));
    EXPECT_TRUE(hasLabel(*stage, "fast_ending", MainStage::FRAME_FAST_ENDING));
}

TEST_F(MainStageArtTest, EveryFrameHoldsTheInstancesItsReadersNeed) {
    // The gold counter is wanted in the game and in both endings, so its names are kept once and
    // joined to each of the lists below.
    const std::vector<const char*> counter = {"tf_gold", "tf_gold_short", "tf_gold_sub", "icon_gold",
                                              "viewBG"};
    // A dotted path goes through named parents, so "btns.btn_key.viewKey.tf_key" fails if any
    // instance along the way has lost its name. Numbered children are sampled, such as mc0 and mc9
    // of the gauge.
    std::vector<const char*> hud = {"btns",
                                    "btns.btn_ball",
                                    "btns.btn_food",
                                    "btns.btn_washing",
                                    "btns.btn_custom",
                                    "btns.btn_circle",
                                    "btns.btn_gift",
                                    "btns.btn_shop",
                                    "btns.btn_shop.mc_new",
                                    "btns.btn_purchase",
                                    "btns.btn_key",
                                    "btns.btn_key.viewKey",
                                    "btns.btn_key.viewKey.tf_key",
                                    "btns.btn_escape",
                                    "btns.mc_fever",
                                    "btns.mc_premium",
                                    "btn_ball_bg",
                                    "btn_circle_bg",
                                    "btn_custom_bg",
                                    "btn_food_bg",
                                    "btn_gift_bg",
                                    "btn_washing_bg",
                                    "playBar",
                                    "playBar.hunger",
                                    "playBar.clean",
                                    "tf_sec_value",
                                    "tf_ball_value",
                                    "tf_quality_value",
                                    "tf_name",
                                    "ui_left",
                                    "btn_option",
                                    "btn_ranking",
                                    "btn_achievement",
                                    "btn_purchase",
                                    "custom_mc",
                                    "custom_mc.img_custom_close",
                                    "custom_mc.btn_random",
                                    "custom_mc.btn_head",
                                    "custom_mc.btn0",
                                    "custom_mc.img7",
                                    "viewUpgrade",
                                    "viewUpgrade.bar.mc",
                                    "viewUpgrade.gauge.mc0",
                                    "viewUpgrade.gauge.mc9",
                                    "viewUpgrade.img",
                                    "viewUpgrade.tf",
                                    "viewerCps",
                                    "viewerCps.tf_cps"};
    hud.insert(hud.end(), counter.begin(), counter.end());
    std::vector<const char*> ending = counter;
    ending.push_back("tf_msg");
    // Each list is a copy with additions: the fast ending has everything the ending has plus the
    // dark upgrade view, while ending2 is built from the plain ending and so does not ask for that
    // view.
    std::vector<const char*> fastEnding = ending;
    fastEnding.push_back("viewUpgrade_dark");
    std::vector<const char*> ending2 = ending;
    ending2.insert(ending2.end(), {"btn_retry", "txt_ending_coupon"});

    struct Frame {
        int frame;
        std::vector<const char*> names;
    };
    // The frames sit mostly at the edges of the scenes, such as 26 and 29 for the game or 464 and
    // 466 for ending2. The pair 360 and 361 marks where the dark upgrade view starts to be
    // required.
    const Frame frames[] = {
        {22, {"btn_start1", "tf_local", "mc_img"}},
        {23, {"btn_start2", "btn_reset", "btn_more", "tf_local", "mc_img"}},
        {24, {"tf_intro", "btn_game_start", "btn_random", "agg"}},
        {26, hud},
        {27, hud},
        {29, hud},
        {30, ending},
        {357, ending},
        {360, ending},
        {361, fastEnding},
        {402, fastEnding},
        {463, fastEnding},
        {464, ending2},
        {466, ending2},
    };
    for (const auto& f : frames) {
        // Names are looked up among what is on the stage at this moment, so the jump has to come
        // before missing().
        stage->gotoAndStop(f.frame);
        EXPECT_EQ(missing(f.names), std::vector<std::string>{}) << "frame " << f.frame;
    }
    // The counter the first cycle parks must be the game scene's own, not one of a lower layer.
    stage->gotoAndStop(MainStage::FRAME_PARK);
    // Comparing the parent with the stage itself makes sure that the counter is a direct child and
    // not one nested in another clip.
    EXPECT_EQ(stage->getChildByName("tf_gold")->parent(), stage.get());
    // findByPath() would be content with any object of this name; the cast makes sure that text
    // can be written to it.
    auto name = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*stage, "tf_name"));
    ASSERT_TRUE(name);
    stage->gotoAndStop(24);
    auto field = std::dynamic_pointer_cast<rt::TextField>(stage->getChildByName("tf_intro"));
    ASSERT_TRUE(field);
    // The intro field has to accept typing, which a field of another type would not, even though
    // it carries the right name.
    EXPECT_EQ(field->type(), rt::TextField::Type::Input);
    // Checked after all the jumps, because problems are gathered while frames are entered and
    // would not all be known earlier.
    EXPECT_EQ(problems(), "");
}

TEST_F(MainStageArtTest, WalkingEveryFrameMakesEverySymbolWithoutAProblem) {
    // Placed symbols are made only when their frames are entered: walk them all, with a pulse on
    // each so the clips inside reach their later frames too.
    for (int frame = 1; frame <= stage->totalFrames(); ++frame) {
        // The jump makes the objects placed on this frame; the pulse after it then moves the
        // running clips one step on. In the other order the pulse would miss what the frame has
        // just brought in.
        stage->gotoAndStop(frame);
        rt::MovieClip::advanceTimelines();
    }
    // These are asked for by linkage name, because the walk makes just what is placed on the
    // timeline and would pass over a symbol that code creates for itself.
    for (const char* linkage : {"Res_fx_getKey", "Res_mc_ending2_dark", "Res_popBike", "Res_mc_tutori_ball",
                                "Res_pop_reset", "Res_viewUpgrade_dark"})
        EXPECT_TRUE(library->createDisplayObject(linkage)) << linkage;
    EXPECT_EQ(problems(), "");
}

TEST_F(MainStageArtTest, StoryClipsHaveTheFramesTheirScriptsRunOn) {
    // One row holds what is expected of a clip: its exact number of frames, its labels with their
    // frames, and the children that must be there by name. An empty list skips that check.
    struct Clip {
        const char* linkage;
        int frames;
        std::vector<std::pair<std::string, int>> labels;
        std::vector<const char*> children;
    };
    // The numbers are those the scripts count on: pet_motion, for example, must have "jump" at 141
    // and "hand" at 158 of its 260 frames. The "off" label on frame 2 is the look the ball button
    // takes while its cursor is being dragged.
    const Clip clips[] = {
        {"agg", 107, {{"open", 59}}, {}},
        {"pet_motion", 260, {{"jump", 141}, {"hand", 158}}, {}},
        {"can_auto", 1, {}, {"can"}},
        {"can_big_1", 18, {}, {}},
        {"pet_state_bicycle", 24, {}, {"img"}},
        {"Res_fx_getKey", 44, {}, {}},
        {"Res_mc_ending2_dark", 223, {}, {"pet"}},
        {"Res_popBike", 180, {}, {}},
        {"Res_viewBG", 2, {{"first", 2}}, {}},
        {"Res_btn_ball", 2, {{"off", 2}}, {}},
        {"Res_btn_food", 2, {{"off", 2}}, {}},
        {"custom", 3, {{"head", 1}, {"eye", 2}, {"etc", 3}}, {"img0"}},
        {"Res_mc_tutori_ball", 30, {{"release", 15}}, {}},
    };
    for (const auto& c : clips) {
        auto clip = library->createClip(c.linkage);
        ASSERT_TRUE(clip) << c.linkage;
        EXPECT_EQ(clip->totalFrames(), c.frames) << c.linkage;
        for (const auto& [label, frame] : c.labels)
            EXPECT_TRUE(hasLabel(*clip, label, frame)) << c.linkage << " " << label;
        // The clip is newly made and has not been moved, so each child has to be present from the
        // first frame.
        for (const char* child : c.children)
            EXPECT_TRUE(clip->getChildByName(child)) << c.linkage << "." << child;
    }
    // The loop above only asks that "pet" exists; here it must also be a MovieClip, so that it has
    // a timeline to run.
    auto dark = library->createClip("Res_mc_ending2_dark");
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(dark->getChildByName("pet")));
}

TEST_F(MainStageArtTest, TheScreensShowThePetOfTheFieldWithEachOfItsParts) {
    // The pet bundle's pictures, as the field draws them.
    auto bundleArt = std::make_shared<rt::SymbolLibrary>();
    // A second library holds the bundle by itself, so the pictures compared below come from the
    // field's own art and not from the screens' library.
    ASSERT_TRUE(bundleArt->load(GameAssets::file("bundles/pet_art.json")));
    auto pet = library->createDisplayObject("Stage_pet");
    // A plain pointer into the object that pet owns; pet has to stay alive for as long as parts is
    // used.
    auto* parts = dynamic_cast<rt::DisplayObjectContainer*>(pet.get());
    ASSERT_TRUE(parts);
    // Pairs the name of a part on the screens with the stem of its pictures in the bundle. The two
    // differ in more than the prefix: "eye" goes with "pet_eyes".
    const struct {
        const char* part;
        const char* picture;
    } cases[] = {{"body", "pet_body"}, {"eye", "pet_eyes"}, {"head", "pet_head"}, {"etc", "pet_etc"}};
    for (const auto& c : cases) {
        // A looks clip, so that the pet wears the player's choices on every screen.
        auto clip = std::dynamic_pointer_cast<CustomPart>(parts->getChildByName(c.part));
        ASSERT_TRUE(clip) << c.part;
        // Eight frames for the eight looks, which are numbered from 0 to 7 in the loop below and
        // in the picture names.
        EXPECT_EQ(clip->totalFrames(), 8) << c.part;
        for (int choice = 0; choice < 8; ++choice) {
            clip->show(static_cast<std::uint32_t>(choice));
            // Exactly one child is required, since child 0 is taken as the whole picture; a
            // leftover from the previous choice would otherwise go unnoticed.
            ASSERT_EQ(clip->numChildren(), 1) << c.part << " " << choice;
            // The choice is added to the stem, so choice 3 of the body is "pet_body3".
            auto picture = bundleArt->createDisplayObject(std::string(c.picture) + std::to_string(choice));
            ASSERT_TRUE(picture) << c.picture << choice;
            const auto& drawn = clip->getChildAt(0);
            // Each picture is measured in its own coordinates, so where the part sits on the pet,
            // or how it is scaled there, plays no role. Equal offset and size on both sides is
            // what keeps the looks lined up between screens and field.
            const auto shown = drawn->getBounds(drawn.get());
            const auto field = picture->getBounds(picture.get());
            EXPECT_DOUBLE_EQ(shown.x, field.x) << c.part << " " << choice;
            EXPECT_DOUBLE_EQ(shown.y, field.y) << c.part << " " << choice;
            EXPECT_DOUBLE_EQ(shown.width, field.width) << c.part << " " << choice;
            EXPECT_DOUBLE_EQ(shown.height, field.height) << c.part << " " << choice;
        }
    }
    // The title, the egg and the endings all use that one pet.
    for (const char* screen : {"pet_motion", "agg", "Stage_pet_walk"}) {
        auto clip = library->createClip(screen);
        ASSERT_TRUE(clip) << screen;
        bool found = false;
        // The pet may come in on a later frame, so frames are tried in turn until one has it;
        // found ends both loops.
        for (int frame = 1; frame <= clip->totalFrames() && !found; ++frame) {
            clip->gotoAndStop(frame);
            for (int i = 0; i < clip->numChildren() && !found; ++i) {
                // The cast gives null for children that hold nothing, such as plain shapes, and
                // the next line passes over them.
                auto* child = dynamic_cast<rt::DisplayObjectContainer*>(clip->getChildAt(i).get());
                // Having both "body" and "head" inside one child is taken as the sign of the
                // shared pet; the other two parts have been checked above.
                found = child && child->getChildByName("body") && child->getChildByName("head");
            }
        }
        EXPECT_TRUE(found) << screen;
    }
}

} // namespace
} // namespace game
