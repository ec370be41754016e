/*
 * Drives a pet through its states on a real field and checks what each state does to its place,
 * its clip, its events and the shared hunger and clean values. A test sets a target and a state,
 * then runs frames for movement and sequences or advances time for the idle pick, the wait that
 * ends in a new walk. When a sequence ends or the pet arrives, "init" is sent while the old state
 * still holds; the state may then change and "complete" may follow. The recorded events make that
 * order visible.
 */
#include "game/gpu/PetGpu.h"

#include "game/PetEvent.h"
#include "game/gpu/WashingGpu.h"
#include "runtime/gpu/GpuClip.h"
#include "tests/game/gpu/GpuFieldFixture.h"

#include <set>

namespace {

using namespace std::chrono_literals;
using game::FieldGpu;
using game::Framework;
using game::PetEvent;
using game::PetGpu;
using rt::gpu::GpuClip;

/// A pet on a fresh field, as the play logic builds it: walking range 650, in the field's pet
/// container, "open" heard before the actor is started. Every event of the actor is recorded
/// with the state the actor had when it came.
class PetGpuTest : public game::testing::GpuFieldFixture {
protected:
    void SetUp() override {
        GpuFieldFixture::SetUp();
        field = std::make_shared<FieldGpu>();
        root->addChild(field);
        pet = std::make_shared<PetGpu>();
        pet->district = 650;
        field->pet->addChild(pet);
        for (const char* type : {PetGpu::OPEN, PetGpu::INIT, PetGpu::COMPLETE})
            pet->addEventListener(
                type, [this, type](rt::Event&) { events.push_back(std::string(type) + ":" + pet->state()); });
        pet->initActor();
    }

    /// Runs GPU frames until the actor sends "init" (a sequence end or an arrival).
    void untilInit() {
        // Only events that come after the call count, so an "init" from an earlier step cannot end
        // the wait. The limit of 600 frames turns a sequence that never ends into a failure
        // instead of a hang.
        const auto before = events.size();
        for (int i = 0; i < 600; ++i) {
            frames(1);
            for (auto k = before; k < events.size(); ++k)
                if (events[k].rfind("init:", 0) == 0)
                    return;
        }
        // This leaves only the helper; the calling test goes on with its own checks.
        FAIL() << "no init event";
    }
    double x() const { return pet->mc->x(); }
    std::shared_ptr<GpuClip> part(const char* name) const { return pet->mc->getChildByName<GpuClip>(name); }

    std::shared_ptr<FieldGpu> field;
    std::shared_ptr<PetGpu> pet;
    std::vector<std::string> events;
};

TEST_F(PetGpuTest, StartsStandingAtItsPlaceAndSaysItOpened) {
    EXPECT_EQ(events, std::vector<std::string>{"open:stay"});
    EXPECT_DOUBLE_EQ(pet->mc->x(), 320);
    EXPECT_DOUBLE_EQ(pet->mc->y(), 450);
    EXPECT_EQ(pet->state(), PetEvent::STAY);
    EXPECT_EQ(pet->mc->currentSequence(), "stay");
    EXPECT_TRUE(pet->isEnabled());
}

TEST_F(PetGpuTest, WalksInTheWayItFacesAndArrivesExactly) {
    pet->setTarget(323.4);
    pet->setState(PetEvent::WALK);
    // Facing right is scaleX 1, as 323.4 lies to the right of 320. A walking step is 1.7 a frame,
    // so two steps cover the 3.4 exactly.
    EXPECT_EQ(pet->mc->scaleX(), 1);
    frames(1);
    EXPECT_DOUBLE_EQ(x(), 321.7);
    frames(1);
    EXPECT_DOUBLE_EQ(x(), 323.4) << "1.7 left, no more than one step: arrived";
    EXPECT_EQ(pet->state(), PetEvent::STAY);
    EXPECT_EQ(events, (std::vector<std::string>{"open:stay", "init:stay", "complete:stay"}));
    EXPECT_TRUE(pet->hasIdlePick());

    pet->setTarget(300);
    // The target alone turns the clip, before any walking starts: 300 is left of 323.4. The next
    // frame then takes 1.7 off and gives 321.7.
    EXPECT_EQ(pet->mc->scaleX(), -1);
    pet->setState(PetEvent::WALK);
    frames(1);
    EXPECT_DOUBLE_EQ(x(), 321.7);
}

TEST_F(PetGpuTest, FourSecondsAfterArrivingItGetsHungrierAndWalksSomewhere) {
    // The target is 1 away, less than one step of 1.7, so a single frame brings the arrival and
    // with it the idle pick.
    pet->setTarget(321);
    pet->setState(PetEvent::WALK);
    frames(1);
    ASSERT_EQ(pet->state(), PetEvent::STAY);
    const double hunger = Framework::current().data->hunger;
    const double clean = Framework::current().data->clean;
    // The two advances stand on either side of four seconds: 3990 ms is too early, and 4010 ms in
    // total is past it.
    advance(3990ms);
    EXPECT_EQ(pet->state(), PetEvent::STAY);
    advance(20ms);
    EXPECT_EQ(pet->state(), PetEvent::WALK);
    EXPECT_EQ(PetEvent::randomState(), PetEvent::WALK);
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, hunger - 2);
    EXPECT_DOUBLE_EQ(Framework::current().data->clean, clean - 2);
    // The new target is not fixed, so only its range is checked: from 0 up to, but not including,
    // the district of 650.
    EXPECT_GE(pet->target(), 0);
    EXPECT_LT(pet->target(), 650);
}

TEST_F(PetGpuTest, TheWashingRunGoesAsideWithinTheRange) {
    // The run goes 100 to the right if that stays in the district, else 100 to the left. From 300
    // it heads for 400; from 600 the right side would be 700, beyond 650, so it heads for 500.
    // From 50 in a district of 100 neither 150 nor -50 fits, and the target becomes 10.
    const struct {
        bool washingClip;
        double x, district, target;
    } cases[] = {
        {true, 600, 650, 500},  {true, 40, 650, 140}, {false, 300, 650, 400},
        {false, 600, 650, 500}, {false, 50, 100, 10}, {true, 5, 650, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x " << c.x << (c.washingClip ? " under a washing cloud" : " running"));
        std::shared_ptr<game::WashingGpu> washing;
        if (c.washingClip) {
            washing = std::make_shared<game::WashingGpu>();
            field->area()->addChild(washing);
        }
        // WASHING is left before each case, and the place and district are set before it is
        // entered again, because the target is worked out from them on entry, with no frame in
        // between.
        pet->setState(PetEvent::STAY);
        pet->mc->setX(c.x);
        pet->district = c.district;
        pet->setState(PetEvent::WASHING);
        EXPECT_DOUBLE_EQ(pet->target(), c.target);
        EXPECT_EQ(pet->mc->scaleX(), c.target < c.x ? -1 : 1);
        if (washing)
            washing->removeFromParent(true);
    }
    // With no cloud on the field the pet runs at 3 a frame instead of walking at 1.7, so one frame
    // takes it from 300 to 303.
    pet->mc->setX(300);
    pet->setState(PetEvent::STAY);
    pet->setState(PetEvent::WASHING);
    frames(1);
    EXPECT_DOUBLE_EQ(pet->speed, 3);
    EXPECT_DOUBLE_EQ(x(), 303);
}

TEST_F(PetGpuTest, TellingItTheSameStateAgainCancelsTheIdlePick) {
    pet->setTarget(321);
    pet->setState(PetEvent::WALK);
    frames(1);
    ASSERT_TRUE(pet->hasIdlePick());
    // The pet is already in STAY here. The call still drops the pending pick, and the 6000 ms that
    // follow, well past the four seconds, show that no walk comes.
    pet->setState(PetEvent::STAY);
    EXPECT_FALSE(pet->hasIdlePick());
    advance(6000ms);
    EXPECT_EQ(pet->state(), PetEvent::STAY);
}

TEST_F(PetGpuTest, ATapPlaysOneOfThreeHitsEachTime) {
    std::set<std::string> shown;
    // Collecting the names of forty hits in a set leaves the order open, but a variant that is
    // missing or unexpected fails the comparison. HIT is set again while it is still the state,
    // and the sequence is read without running a frame.
    for (int i = 0; i < 40; ++i) {
        pet->setState(PetEvent::HIT);
        shown.insert(pet->mc->currentSequence());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"hit_jump", "hit_left", "hit_right"}));
    EXPECT_EQ(pet->state(), PetEvent::HIT);
}

TEST_F(PetGpuTest, WhatFollowsTheEndOfEachSequence) {
    // `after` is the state once the end has been handled, `complete` tells whether a second event
    // follows "init", and `needsFall` whether hunger drops by 2. The end of STAY changes nothing
    // and sends "init" alone.
    const struct {
        const char* state;
        const char* after;
        bool complete;
        bool needsFall;
    } cases[] = {
        {PetEvent::HAPPY, PetEvent::WALK, true, true}, {PetEvent::AGG, PetEvent::WALK, true, true},
        {PetEvent::HIT, PetEvent::WALK, true, true},   {PetEvent::JUMP, PetEvent::STAY, true, false},
        {PetEvent::FOOD, PetEvent::FOOD, true, false}, {PetEvent::STAY, PetEvent::STAY, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        pet->setState(PetEvent::WALK); // leaves the state, so the next one starts its sequence afresh
        pet->setState(c.state);
        // Clearing after both state changes makes index 0 the "init" of the sequence under test.
        events.clear();
        const double hunger = Framework::current().data->hunger;
        untilInit();
        EXPECT_EQ(events.at(0), std::string("init:") + c.state) << "init comes before any change";
        EXPECT_EQ(pet->state(), c.after);
        EXPECT_EQ(events.size(), c.complete ? 2u : 1u);
        EXPECT_DOUBLE_EQ(Framework::current().data->hunger, c.needsFall ? hunger - 2 : hunger);
        if (c.state == std::string(PetEvent::JUMP)) {
            EXPECT_FALSE(pet->hasIdlePick()) << "after a jump the pet stands until told otherwise";
        }
    }
}

TEST_F(PetGpuTest, TheAngerOfTheFirstStartEndsInAJump) {
    // By the time COMPLETE comes the pet has already gone from AGG to WALK, so the listener can
    // replace that walk with a jump. The jump's own COMPLETE comes in STAY, and the check for WALK
    // keeps it from starting another jump.
    pet->addEventListener(PetGpu::COMPLETE, [this](rt::Event&) {
        if (pet->state() == PetEvent::WALK)
            pet->setState(PetEvent::JUMP);
    });
    pet->setState(PetEvent::AGG);
    untilInit();
    EXPECT_EQ(pet->state(), PetEvent::JUMP);
    untilInit();
    EXPECT_EQ(pet->state(), PetEvent::STAY);
}

TEST_F(PetGpuTest, JumpAndHappyChirp) {
    pet->setState(PetEvent::FOOD);
    // The cue is checked before the jump too, so the later hit can only come from JUMP.
    EXPECT_FALSE(cuePlayed("sound_chick"));
    pet->setState(PetEvent::JUMP);
    EXPECT_TRUE(cuePlayed("sound_chick"));
}

TEST_F(PetGpuTest, FeverTimeHoldsThePetAndItsIdlePickComesFourSecondsAfter) {
    bool fever = true;
    // The pet asks this hook again as it runs, so changing the local flag is enough to end fever
    // time. The first frame under fever turns WALK into STAY before any step is made, and x
    // remains 320.
    PetGpu::isFeverNow() = [&] { return fever; };
    pet->setTarget(600);
    pet->setState(PetEvent::WALK);
    frames(1);
    EXPECT_EQ(pet->state(), PetEvent::STAY);
    EXPECT_DOUBLE_EQ(x(), 320);
    advance(6000ms);
    EXPECT_EQ(pet->state(), PetEvent::STAY) << "the pick keeps moving on while fever time runs";
    const double hunger = Framework::current().data->hunger;
    fever = false;
    // The wait is counted from the end of fever: 3950 ms is not enough, 4010 ms is.
    advance(3950ms);
    EXPECT_EQ(pet->state(), PetEvent::STAY);
    advance(60ms);
    EXPECT_EQ(pet->state(), PetEvent::WALK);
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, hunger - 2);
}

TEST_F(PetGpuTest, TheLooksFollowTheCustomisationEveryFrame) {
    looks().setHead(3);
    looks().setEye(5);
    looks().setBody(2);
    looks().setEtc(7);
    frames(1);
    // Looks count from 0 and clip frames from 1, so head 3 shows frame 4. The eye's frame is set
    // on a child inside the eye part, not on the part itself.
    EXPECT_EQ(part(PetGpu::HEAD)->currentFrame(), 4);
    EXPECT_EQ(part(PetGpu::EYE)->getChildByName<GpuClip>(PetGpu::EYE_ITEM)->currentFrame(), 6);
    EXPECT_EQ(part(PetGpu::BODY)->currentFrame(), 3);
    EXPECT_EQ(part(PetGpu::ETC)->currentFrame(), 8);
    looks().setHead(0);
    frames(1);
    EXPECT_EQ(part(PetGpu::HEAD)->currentFrame(), 1);
}

TEST_F(PetGpuTest, LeavingTheStageEndsTheActorForGood) {
    pet->setTarget(321);
    pet->setState(PetEvent::WALK);
    frames(1);
    ASSERT_TRUE(pet->hasIdlePick());
    // The clip is held here because the pet lets go of its own pointer when it leaves the stage,
    // and the clip's disposal could not be checked otherwise.
    auto clip = pet->mc;
    const double hunger = Framework::current().data->hunger;
    // It is the field that is removed, not the pet, so the end has to reach the actor through its
    // parents. The later calls to removeEvent and stop must cope with the missing clip, and
    // unchanged hunger shows that the idle pick never fired.
    root->removeChild(field.get());
    EXPECT_FALSE(pet->mc);
    EXPECT_TRUE(clip->isDisposed());
    EXPECT_TRUE(pet->isDisposed());
    EXPECT_FALSE(pet->isEnabled());
    EXPECT_FALSE(pet->hasIdlePick());
    pet->removeEvent();
    pet->stop();
    advance(6000ms);
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, hunger);
}

} // namespace
