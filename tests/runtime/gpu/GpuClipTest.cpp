/*
 * Steps clips built from hand-made symbols one frame at a time and checks where the playhead
 * lands, which sequence ends are reported and what the child instances look like. Most tests share
 * the fixture's pet clip, whose listener writes "sequence@frame" into a list at the moment of the
 * event, so the list shows the order of arrivals as well as their number. No frame loop is
 * involved: time passes only when a test calls advance. Nested clips and a clip without a symbol
 * are built separately at the end.
 */
#include "runtime/gpu/GpuClip.h"

#include "runtime/Event.h"
#include "runtime/gpu/GpuQuad.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::gpu::ClipSymbol;
using rt::gpu::GpuClip;
using rt::gpu::GpuQuad;

// Both ends of the span are inclusive: an arm placed on 3 to 6 is on frame at 4 and still takes
// its key at 6. Pose and keys keep their defaults, so a caller that wants motion or an offset
// fills them in before the placement goes into a symbol.
ClipSymbol::Placement quadOn(const std::string& name, int from, int to) {
    ClipSymbol::Placement p;
    p.kind = ClipSymbol::Kind::Quad;
    p.name = name;
    p.from = from;
    p.to = to;
    p.width = 10;
    p.height = 10;
    return p;
}

/// A pet-like clip: 10 frames, sequences "stay" 1-2, "walk" 3-6, "jump" 7-7, a stop at 8, an
/// arm on frames 3-6 keyed from x 0 to 30, a hat on every frame and a badge on 9-10.
std::shared_ptr<const ClipSymbol> petSymbol() {
    auto arm = quadOn("arm", 3, 6);
    ClipSymbol::Pose start, end;
    end.x = 30;
    end.rotation = 1.0;
    end.visible = false;
    // The keys sit on the first and last frame of the arm's span, so frames 4 and 5 have to be
    // worked out between them.
    arm.keys = {{3, start}, {6, end}};
    auto hat = quadOn("hat", 1, 10);
    hat.pose.x = 5;
    return std::make_shared<const ClipSymbol>(
        "pet", 10, std::vector<ClipSymbol::Sequence>{{"stay", 1, 2}, {"walk", 3, 6}, {"jump", 7, 7}},
        std::vector<int>{8}, std::vector<ClipSymbol::Placement>{arm, hat, quadOn("badge", 9, 10)}, "Res_pet");
}

class GpuClipTest : public ::testing::Test {
protected:
    GpuClipTest() : clip(std::make_shared<GpuClip>(petSymbol())) {
        // Registered in the constructor, so it comes before a listener that a test adds. The entry
        // therefore names the sequence that ended, even if a later listener switches to another
        // one.
        clip->addEventListener(GpuClip::SEQUENCE_END, [this](rt::Event&) {
            ends.push_back(clip->currentSequence() + "@" + std::to_string(clip->currentFrame()));
        });
    }
    void advance(int frames) {
        for (int i = 0; i < frames; ++i)
            clip->advance();
    }

    std::shared_ptr<GpuClip> clip;
    std::vector<std::string> ends;
};

TEST_F(GpuClipTest, ASequenceLoopsAndReportsEveryArrivalOnItsLastFrame) {
    ASSERT_TRUE(clip->setSequence("walk"));
    EXPECT_EQ(clip->currentFrame(), 3);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        clip->advance();
        frames.push_back(clip->currentFrame());
    }
    // From 3, three steps reach 6, the fourth goes back to 3, and the seventh reaches 6 again.
    // Nine steps thus give two arrivals, and entering the sequence at 3 reports nothing.
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 6, 3, 4, 5, 6, 3, 4}));
    EXPECT_EQ(ends, (std::vector<std::string>{"walk@6", "walk@6"}));

    ends.clear();
    ASSERT_TRUE(clip->setSequence("jump")); // one frame: every step arrives on its end
    advance(3);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_EQ(clip->currentFrame(), 7);

    // An unknown name is refused and leaves the running sequence as it was.
    EXPECT_FALSE(clip->setSequence("fly"));
    EXPECT_EQ(clip->currentSequence(), "jump");
}

TEST_F(GpuClipTest, SettingTheSameSequenceRestartsIt) {
    clip->setSequence("walk");
    // Two steps from 3 lead to 5, so the 3 expected below can only come from the restart.
    advance(2);
    clip->setSequence("walk");
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(GpuClipTest, ListenersMayChangeTheSequenceAtItsEnd) {
    // What the pet does at the end of "jump": it goes back to "stay".
    clip->addEventListener(GpuClip::SEQUENCE_END, [this](rt::Event&) {
        // The check on the name matters because this listener also hears the end of "stay";
        // without it, "stay" would be restarted from inside its own end event.
        if (clip->currentSequence() == "jump")
            clip->setSequence("stay");
    });
    clip->setSequence("jump");
    // The single step arrives on 7, the event fires, and the listener's switch puts the clip on
    // frame 1 before advance returns. The clip must not move the playhead on from 7 after the
    // dispatch.
    advance(1);
    EXPECT_EQ(clip->currentSequence(), "stay");
    EXPECT_EQ(clip->currentFrame(), 1);
    advance(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"jump@7", "stay@2"}));
}

TEST_F(GpuClipTest, WithoutASequenceTheClipStopsAtStopFramesAndGotosCountFromOne) {
    EXPECT_TRUE(clip->isPlaying());
    // Seven steps from frame 1 reach the stop at 8. Outside a sequence the end of the "walk" range
    // at 6 has no effect: the clip passes it and reports nothing.
    advance(7);
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
    advance(3);
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_TRUE(ends.empty());

    // Playing on from beyond the stop frame sets the clip going again; stepping alone did not, as
    // the three steps above show.
    clip->gotoAndPlay(9);
    advance(2); // 10, then round to 1
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());

    clip->setSequence("walk");
    // A goto leaves the sequence set just before it, and frame 2 is counted from the start of the
    // clip, not from the start of "walk".
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->currentSequence(), "");
    EXPECT_EQ(clip->currentFrame(), 2);
    advance(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    // Targets outside the clip are clamped to its 10 frames: 99 becomes 10 and -3 becomes 1.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(GpuClipTest, InstancesFollowTheirSpansAndKeysButKeepWhatCodeGaveThem) {
    // The clip is still on frame 1, where neither arm nor badge has begun. Both can be looked up
    // all the same; onFrame tells whether the current frame shows them.
    auto arm = clip->getChildByName<GpuQuad>("arm");
    auto hat = clip->getChildByName<GpuQuad>("hat");
    auto badge = clip->getChildByName<GpuQuad>("badge");
    ASSERT_TRUE(arm && hat && badge);
    EXPECT_FALSE(arm->onFrame());
    EXPECT_TRUE(hat->onFrame());
    EXPECT_DOUBLE_EQ(hat->x(), 5);

    hat->setX(123); // code moves an instance that the timeline does not key
    hat->setVisible(false);
    clip->gotoAndStop(4);
    EXPECT_TRUE(arm->onFrame());
    // Frame 4 is one third of the way from key 3 to key 6: x is 30 / 3 = 10 and rotation is 1 / 3.
    EXPECT_DOUBLE_EQ(arm->x(), 10);
    EXPECT_DOUBLE_EQ(arm->rotation(), 1.0 / 3);
    EXPECT_TRUE(arm->visible()); // visibility switches at the key, not between
    // The jump to frame 4 must not write the placed pose back, or x would return to 5 and the hat
    // would show again.
    EXPECT_DOUBLE_EQ(hat->x(), 123);
    EXPECT_FALSE(hat->visible());
    clip->gotoAndStop(6);
    EXPECT_DOUBLE_EQ(arm->x(), 30);
    EXPECT_FALSE(arm->visible());

    clip->gotoAndStop(9);
    EXPECT_FALSE(arm->onFrame());
    EXPECT_TRUE(badge->onFrame());
    // Off-frame instances (the arm, left at x 30) do not count in the clip's bounds.
    hat->setX(0);
    // Hat and badge both cover 0 to 10. If the arm counted, its box from 30 to 40 would stretch
    // the width to 40.
    const auto bounds = clip->getBounds(clip.get());
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.width, 10);

    // The same objects for the whole life of the clip.
    clip->gotoAndStop(3);
    // Compares pointers, so code may keep an instance it has looked up while the playhead leaves
    // its span and comes back.
    EXPECT_EQ(clip->getChildByName<GpuQuad>("arm"), arm);
    EXPECT_EQ(clip->numChildren(), 3);
}

TEST_F(GpuClipTest, DisposingTwiceIsHarmlessAndStopsEverything) {
    auto hat = clip->getChildByName("hat");
    clip->dispose();
    clip->dispose();
    EXPECT_TRUE(clip->isDisposed());
    EXPECT_TRUE(hat->isDisposed());
    EXPECT_FALSE(clip->isPlaying());
    // On a live clip these calls would pass frame 6 on the third step and report "walk@6"; the
    // empty list shows that a disposed clip no longer does.
    clip->setSequence("walk");
    advance(5);
    EXPECT_TRUE(ends.empty());
}

TEST(GpuClipEdgeTest, NestedClipsStartAsPlacedAndANullSymbolIsAnEmptyClip) {
    auto inner =
        std::make_shared<const ClipSymbol>("inner", 3, std::vector<ClipSymbol::Sequence>{},
                                           std::vector<int>{1}, std::vector<ClipSymbol::Placement>{});
    ClipSymbol::Placement stopped;
    stopped.kind = ClipSymbol::Kind::Clip;
    stopped.symbol = inner;
    stopped.name = "ani";
    stopped.touchable = false;
    // Copied after the symbol and the touch flag are set, so the two placements differ in name
    // alone and share one symbol. Each still needs a playhead of its own.
    ClipSymbol::Placement running = stopped;
    running.name = "spinner";
    auto outer = std::make_shared<GpuClip>(std::make_shared<const ClipSymbol>(
        "outer", 1, std::vector<ClipSymbol::Sequence>{}, std::vector<int>{},
        std::vector<ClipSymbol::Placement>{stopped, running}));
    auto ani = outer->getChildByName<GpuClip>("ani");
    ASSERT_TRUE(ani);
    EXPECT_FALSE(ani->isPlaying()); // the symbol stops on frame 1
    EXPECT_FALSE(ani->touchable());
    // Frame 2 is past the stop, so the clip runs through 3 before it wraps to 1 and stops again.
    ani->gotoAndPlay(2);
    ani->advance();
    EXPECT_EQ(ani->currentFrame(), 3);
    ani->advance(); // loops to 1, a stop frame
    EXPECT_EQ(ani->currentFrame(), 1);
    EXPECT_FALSE(ani->isPlaying());

    // Counts as one frame without children, so stepping wraps from 1 to 1 and the playhead stays
    // in range.
    GpuClip empty(nullptr);
    EXPECT_EQ(empty.totalFrames(), 1);
    EXPECT_EQ(empty.numChildren(), 0);
    empty.advance();
    EXPECT_EQ(empty.currentFrame(), 1);
}

} // namespace
