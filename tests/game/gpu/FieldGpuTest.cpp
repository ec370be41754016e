/*
 * Checks the field and pet bundles against what the play code looks up in them, and the field
 * built from them. Bundle tests create symbols or timelines and look for named parts, sequences
 * and frame counts, so art that lacks one fails here. Other tests put a field on the GPU root, tap
 * its door and key, and check the child order. The last test empties the shared bundle slot and
 * runs the conversion again, which finishes later than the call that starts it.
 */
#include "game/gpu/FieldGpu.h"

#include "game/framework/GameSound.h"
#include "game/gpu/CanBelt.h"
#include "game/gpu/PetGpu.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuImage.h"
#include "tests/game/gpu/GpuFieldFixture.h"

#include <set>
#include <sstream>

namespace {

using game::FieldGpu;
using game::Framework;
using game::PetGpu;
using rt::gpu::GpuClip;
using rt::gpu::GpuDisplayObject;
using rt::gpu::GpuSprite;

/// Follows a dotted path of child names from `from`.
std::shared_ptr<GpuDisplayObject> find(std::shared_ptr<GpuDisplayObject> from, const std::string& path) {
    // Takes one name per pass, so "area.map.door" goes down three levels. A missing name, or a
    // step into something that is not a sprite, gives null; an empty path gives the starting
    // object back.
    std::istringstream names(path);
    std::string name;
    while (from && std::getline(names, name, '.')) {
        auto sprite = std::dynamic_pointer_cast<GpuSprite>(from);
        from = sprite ? sprite->getChildByName(name) : nullptr;
    }
    return from;
}

class FieldGpuTest : public game::testing::GpuFieldFixture {
protected:
    std::shared_ptr<FieldGpu> addField() {
        auto field = std::make_shared<FieldGpu>();
        root->addChild(field);
        return field;
    }
    /// Taps the middle of a field object, wherever the camera has put it.
    void tapOn(const GpuDisplayObject& object) {
        // A null target asks for bounds in top-level coordinates, the space tap works in, so a
        // shifted area needs no correction here.
        const rt::Rectangle b = object.getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
};

TEST_F(FieldGpuTest, TheFieldBundleHoldsEveryPartThePlayReads) {
    auto field = addField();
    ASSERT_TRUE(field->mc);
    // The clip flag says that the object must be a GpuClip; the frame count is checked for those
    // alone.
    const struct {
        const char* path;
        bool clip;
        int frames; // at least
    } parts[] = {
        {"bg", false, 1},
        {"bottom1", false, 1},
        {"bottom2", false, 1},
        {"area", true, 1},
        {"area.rect", false, 1},
        {"area.ending_mask", false, 1},
        {"area.map", true, 1},
        {"area.map.door", true, 2},
        {"area.map.door.ani", true, 2},
        {"area.mc_key_ani", true, 2},
        {"area.mc_can_pile", true, 43},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.path);
        auto object = find(field->mc, p.path);
        ASSERT_TRUE(object);
        if (p.clip) {
            auto clip = std::dynamic_pointer_cast<GpuClip>(object);
            ASSERT_TRUE(clip);
            EXPECT_GE(clip->totalFrames(), p.frames);
        }
    }
    auto washing = FieldGpu::bundle()->createSymbol(FieldGpu::WASHING_LINKAGE);
    ASSERT_TRUE(washing);
    EXPECT_TRUE(washing->hasSequence("start"));
    EXPECT_TRUE(FieldGpu::bundle()->createSymbol(game::CanBelt::BELT_LINKAGE));

    const auto rect = find(field->mc, "area.rect")->getBounds(nullptr);
    EXPECT_LT(rect.left(), 0) << "the ball's walls lie beyond the screen";
    EXPECT_GT(rect.right(), 640);
    const auto map = find(field->mc, "area.map")->getBounds(nullptr);
    EXPECT_LT(map.left(), 0) << "the camera has ground to show on both sides";
    EXPECT_GT(map.right(), 800) << "the pet walks out through the door at 800";
}

TEST_F(FieldGpuTest, ThePetBundleHoldsEverySequenceAndEveryLook) {
    auto clip = PetGpu::bundle()->createTimeline(PetGpu::TIMELINE);
    ASSERT_TRUE(clip);
    for (const char* name :
         {"stay", "walk", "happy", "food", "washing", "jump", "agg", "hit_right", "hit_left", "hit_jump"})
        EXPECT_TRUE(clip->hasSequence(name)) << name;
    // Eight is the number of looks the next test steps through, one frame per look.
    for (const char* name : {PetGpu::HEAD, PetGpu::BODY, PetGpu::ETC}) {
        auto part = clip->getChildByName<GpuClip>(name);
        ASSERT_TRUE(part) << name;
        EXPECT_GE(part->totalFrames(), 8) << name;
    }
    auto eye = clip->getChildByName<GpuClip>(PetGpu::EYE);
    ASSERT_TRUE(eye);
    auto item = eye->getChildByName<GpuClip>(PetGpu::EYE_ITEM);
    ASSERT_TRUE(item);
    EXPECT_GE(item->totalFrames(), 8);
    auto area = clip->getChildByName<GpuClip>(PetGpu::AREA);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->totalFrames(), 2);
    auto can = PetGpu::bundle()->createSymbol(PetGpu::CAN_LINKAGE);
    ASSERT_TRUE(can);
    EXPECT_TRUE(can->getChildByName<GpuClip>("head"));
    ASSERT_TRUE(can->getChildByName<GpuClip>("can"));
    EXPECT_EQ(can->getChildByName<GpuClip>("can")->totalFrames(), 2);
}

TEST_F(FieldGpuTest, EachLookShowsDifferentArt) {
    // Frames of one look clip must not share their picture: every choice is visibly its own.
    auto clip = PetGpu::bundle()->createTimeline(PetGpu::TIMELINE);
    auto eye = clip->getChildByName<GpuClip>(PetGpu::EYE);
    for (auto part :
         {clip->getChildByName<GpuClip>(PetGpu::HEAD), clip->getChildByName<GpuClip>(PetGpu::BODY),
          clip->getChildByName<GpuClip>(PetGpu::ETC), eye->getChildByName<GpuClip>(PetGpu::EYE_ITEM)}) {
        // Holds texture pointers, so a picture used on two frames counts once: eight frames with
        // one image each reach 8 just when no two share.
        std::set<const rt::gpu::Texture*> pictures;
        for (int frame = 1; frame <= 8; ++frame) {
            part->gotoAndStop(frame);
            for (const auto& child : part->children())
                if (child->onFrame())
                    if (auto image = std::dynamic_pointer_cast<rt::gpu::GpuImage>(child))
                        pictures.insert(image->texture().get());
        }
        EXPECT_EQ(pictures.size(), 8u);
    }
}

TEST_F(FieldGpuTest, ANewFieldIsWiredForPlay) {
    auto field = addField();
    auto area = field->area();
    ASSERT_TRUE(area);
    // The wall rectangle and the ending mask must let taps through to what lies beneath them.
    EXPECT_FALSE(area->getChildByName(FieldGpu::RECT)->touchable());
    EXPECT_FALSE(area->getChildByName(FieldGpu::ENDING_MASK)->touchable());
    EXPECT_EQ(area->getChildByName(FieldGpu::PET), field->pet);
    EXPECT_EQ(area->getChildByName(FieldGpu::CANS), field->cans);
    // The last index is drawn on top: with 6 children the cans would be at 5 and the pet at 4.
    EXPECT_EQ(area->getChildIndex(field->cans.get()), area->numChildren() - 1)
        << "the belt lies above the pet";
    EXPECT_EQ(area->getChildIndex(field->pet.get()), area->numChildren() - 2);
}

TEST_F(FieldGpuTest, ATapOnTheDoorPlaysItsAnimationAndTheDoorSound) {
    auto field = addField();
    field->area()->setX(-300); // the door stands off screen until the camera moves
    auto door = std::static_pointer_cast<GpuSprite>(find(field->mc, "area.map.door"));
    auto ani = door->getChildByName<GpuClip>(FieldGpu::DOOR_ANI);
    ASSERT_EQ(ani->currentFrame(), 1);
    tapOn(*door);
    // No frame runs between the tap and this check, so the move from 1 to 2 comes from the tap
    // itself.
    EXPECT_EQ(ani->currentFrame(), 2);
    EXPECT_TRUE(ani->isPlaying());
    EXPECT_TRUE(cuePlayed(game::GameSound::CLOSE_DOOR));
}

TEST_F(FieldGpuTest, ATapOnTheKeySwingsItAndPlaysTheKeySoundAtEveryStage) {
    auto field = addField();
    auto key = field->area()->getChildByName<GpuClip>(FieldGpu::KEY_ANI);
    for (int stage : {0, 3, 4, 6}) {
        Framework::current().data->memoryLoad().isClear = stage;
        // Back to frame 1 for each stage, or frame 2 left from the pass before would hide a tap
        // that did nothing.
        key->gotoAndStop(1);
        tapOn(*key);
        EXPECT_EQ(key->currentFrame(), 2);
    }
    // Checked once after the loop because a sound name is recorded at most once per test.
    EXPECT_TRUE(cuePlayed("sound_key"));
}

TEST_F(FieldGpuTest, ConvertingOnceAnnouncesOnce) {
    // Empties the slot the fixture filled, so init has work to do; the fixture keeps its own
    // reference and fills the slot again for the next test.
    FieldGpu::bundle().reset();
    int completes = 0;
    FieldGpu::dispatcher()->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    FieldGpu::init();
    // A second call while the first is still pending must not lead to a second announcement.
    FieldGpu::init();
    EXPECT_FALSE(FieldGpu::bundle());
    EXPECT_TRUE(std::make_shared<FieldGpu>()->numChildren() == 0) << "without a bundle the field stays empty";
    advance(std::chrono::milliseconds(10));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(FieldGpu::bundle());
    FieldGpu::init();
    advance(std::chrono::milliseconds(10));
    EXPECT_EQ(completes, 1);
    // The listener refers to the local counter, so it has to go before the test returns.
    FieldGpu::dispatcher()->removeAllEventListeners();
}

} // namespace
