/*
 * Shows the game's tutorial hints, mostly pointing hands, and takes them away again. A timer
 * gathers the player's progress as facts, TutoriPoll::choose() turns them into one kind, and the
 * method for that kind shows its hint unless the screen is in the way. The ball game, key and shop
 * hints bypass the poll and are called directly. Each slot holds its clip weakly, so a clip lives
 * as long as the display tree keeps it. state_ remembers the last main kind, so that repeated
 * polls do not rebuild or bring back the same hint.
 */
#include "game/TutoriHand.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/PlayControl.h"
#include "game/framework/PlayState.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopFever.h"
#include "game/popup/Popup.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/DisplayPath.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"

#include <string_view>

namespace game {

namespace {

constexpr const char* HAND = "Res_mc_tutori_ball";
constexpr const char* FULL = "Res_mc_tutori_full";
constexpr const char* UPGRADE_CLIP = "Res_mc_tutori_upgrade";
constexpr const char* BALL_GUID_CLIP = "Res_mc_tutori_ball_guid";
constexpr const char* CLIP_999 = "Res_mc_tutori_999";
/// The parked HUD (the key ending) moves the lemon counter here.
constexpr double PARKED_X = 9999;

// A position and scale in the coordinates of whatever parent the hint is added to. A negative
// scale mirrors the clip on that axis.
struct Place {
    double x;
    double y;
    double sx;
    double sy;
};
// The button group's art places its buttons at their places on the screen, so the hands on
// its buttons are placed from the button they point at.
// The row sits at the foot of the screen, so these hands hang above their buttons, upside down.
constexpr Place CYCLE_PLACE{6, -30, 0.7, -0.7};
// An offset from the button: with the button at (500, 900), the hand lands at (494, 870). Both
// scales are negative, which amounts to half size turned by 180 degrees.
constexpr Place FEVER_PLACE{-6, -30, -0.5, -0.5};
// Used with place(), not placeAt(): this hand goes on the root, so these are root coordinates and
// no button offset is added.
constexpr Place PLACE_999{388.25, 819.25, 0.5, 0.5};
constexpr Place KEY_PLACE{6, -30, 0.6, -0.6};
constexpr Place ROW_PLACE{460, 40, -0.5, 0.5};
constexpr Place ROW_LV20_PLACE{155, 65, 0.5, 0.5};
constexpr Place CLOSE_PLACE{567, 60, -0.7, 0.7};
constexpr Place COUNTER_PLACE{-223, -65, 1, 1};
// The ball hint starts 50 units lower and half as large again, then settles at this point at its
// normal size.
constexpr double BALL_X = 400;
constexpr double BALL_Y = 450;
constexpr double BALL_FROM_Y = 500;
constexpr double BALL_FROM_SCALE = 1.5;
constexpr double BALL_SECONDS = 0.3;

// Empties a hint slot. An empty slot, a clip already destroyed and a clip without a parent are all
// accepted, so callers need not check first. The locked pointer keeps the clip alive while its
// parent lets go of it.
void takeAway(std::weak_ptr<rt::DisplayObject>& slot) {
    if (auto hint = slot.lock())
        if (auto* parent = hint->parent())
            parent->removeChild(hint.get());
    slot.reset();
}

/// Hints never take touches.
std::shared_ptr<rt::DisplayObject> makeHint(const char* linkage) {
    // A clip that cannot be made gives null, which every caller has to handle.
    auto hint = LinkageManager::getDisplayObject(linkage);
    if (!hint)
        return nullptr;
    hint->setMouseEnabled(false);
    // The flag above covers the object itself; a container's children need their own switch, or
    // they could still catch a press meant for the button below.
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(hint.get()))
        container->setMouseChildren(false);
    return hint;
}

void place(rt::DisplayObject& hint, const Place& p) {
    hint.setX(p.x);
    hint.setY(p.y);
    hint.setScaleX(p.sx);
    hint.setScaleY(p.sy);
}

/// Places `hint` by `p` from the button `name` of `group`.
void placeAt(rt::DisplayObject& hint, const std::shared_ptr<rt::DisplayObjectContainer>& group,
             const char* name, const Place& p) {
    // The offsets are in the group's coordinates, so the hint must be added to this same group. If
    // the button is not found, the hand falls back to p itself, measured from the group's origin.
    const auto button = group ? group->getChildByName(name) : nullptr;
    place(hint, {p.x + (button ? button->x() : 0), p.y + (button ? button->y() : 0), p.sx, p.sy});
}

// Looks the path up afresh on each call, so no pointer to a replaced HUD object is kept. Gives
// null without a root as well as for an unknown path.
std::shared_ptr<rt::DisplayObject> onRoot(const char* path) {
    return Framework::current().root ? rt::findByPath(*Framework::current().root, path) : nullptr;
}

std::shared_ptr<rt::DisplayObjectContainer> buttons() {
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(onRoot("btns"));
}

} // namespace

std::shared_ptr<TutoriHand> TutoriHand::getInstance() {
    return Framework::current().shared<TutoriHand>();
}

// ---------------------------------------------------------------------------------------------
// The poll

void TutoriHand::init() {
    // Callbacks capture a weak pointer and lock it when they run, so a pending call neither keeps
    // this object alive nor touches it after its end. weak_from_this() requires the object to be
    // owned by a shared_ptr.
    std::weak_ptr<TutoriHand> weak = weak_from_this();
    startCall_ = rt::Runtime::current().scheduler().schedule(std::chrono::milliseconds{1}, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Clears what an earlier init() set up, so two polls never run side by side.
        self->endPoll();
        self->timer_ = std::make_unique<rt::Timer>(POLL);
        self->timerListener_ = self->timer_->subscribe(rt::Timer::TIMER, [weak](rt::Event&) {
            if (auto s = weak.lock())
                s->poll();
        });
        self->timer_->start();
        // Leaving the scene ends the poll, and it stays off until init() runs again.
        if (const auto& scene = Framework::current().scene)
            self->sceneListener_ = scene->subscribe(rt::Event::CHANGE, [weak](rt::Event&) {
                if (auto s = weak.lock())
                    s->endPoll();
            });
    });
}

// Takes away the main hint only; the cover, ball, counter and shop hints have slots of their own
// and stay. Clearing state_ lets a later poll show a kind that was already shown.
void TutoriHand::endPoll() {
    timerListener_.reset();
    timer_.reset();
    sceneListener_.reset();
    if (Framework::current().root)
        removeTutori();
    state_.clear();
}

TutoriPoll::Facts TutoriHand::facts() const {
    TutoriPoll::Facts f;
    // Having no scene counts as being on the title.
    f.onTitle = !Framework::current().scene || Framework::current().scene->scene == SceneName::TITLE;
    // Without game data the remaining facts keep their defaults.
    if (!Framework::current().data)
        return f;
    f.stage = Framework::current().data->memoryLoad().isClear;
    // The facts are worded positively, so the one-shot marks are negated: this holds once
    // TUTORIAL_STEP1 is no longer enabled.
    f.greeted = !Framework::current().data->isEnable(MarkFlag::TUTORIAL_STEP1);
    f.ball1 = static_cast<int>(UpgradeManager::getLevel(UpgradeManager::TYPE_BALL1));
    f.sec1 = static_cast<int>(UpgradeManager::getLevel(UpgradeManager::TYPE_SEC1));
    f.quality1 = static_cast<int>(UpgradeManager::getLevel(UpgradeManager::TYPE_QUALITY1));
    f.gold = GoldManager::getInstance()->gold();
    f.paySec1 = UpgradeManager::getPay(UpgradeManager::TYPE_SEC1, 0);
    f.payQuality1 = UpgradeManager::getPay(UpgradeManager::TYPE_QUALITY1, 0);
    f.payKey = UpgradeManager::getPay(UpgradeManager::TYPE_KEY, 0);
    f.premiumMade = !Framework::current().data->isEnable(MarkFlag::FIRST_PREMIUM);
    // A remaining wait of exactly 0 already counts as ready.
    f.feverReady = PopFever::getNeedTime() <= 0;
    f.doublingClaimed = !Framework::current().data->isEnable(MarkFlag::FIRST_LV20_DOUBLING);
    return f;
}

void TutoriHand::poll() {
    const TutoriPoll::Choice choice = TutoriPoll::choose(facts());
    if (choice.kind == TutoriPoll::Kind::End) {
        endPoll();
        return;
    }
    showKind(choice.kind);
    // Set only when the choice carries a value; otherwise the earlier setting stays. tutoriBall()
    // reads it before showing its hand.
    if (choice.ballHint)
        enable = *choice.ballHint;
}

void TutoriHand::showKind(TutoriPoll::Kind kind) {
    switch (kind) {
    case TutoriPoll::Kind::UpgradeFull:
        tutoriUpgradeFull();
        break;
    case TutoriPoll::Kind::Upgrade:
        tutoriUpgrade();
        break;
    case TutoriPoll::Kind::BallGuid:
        tutoriBallGuid();
        break;
    case TutoriPoll::Kind::Cycle:
        cycleTutori();
        break;
    case TutoriPoll::Kind::Fever:
        feverTutori();
        break;
    case TutoriPoll::Kind::Tutori999:
        tutori999();
        break;
    // None leaves the current hint on the screen instead of removing it. End is dealt with in
    // poll() before this switch.
    case TutoriPoll::Kind::None:
    case TutoriPoll::Kind::End:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// What the windows and the HUD look like

namespace {
// The hands sit below the windows they point into, so they know them by their library names.
bool windowOpen(std::string_view linkage) {
    for (const Popup* window : Popup::ar_pop())
        if (window->linkage() == linkage)
            return true;
    return false;
}
} // namespace

bool TutoriHand::shopOpen() const {
    return windowOpen("Res_pop_shop");
}

bool TutoriHand::giftOpen() const {
    return windowOpen("Res_pop_gift");
}

bool TutoriHand::isFeverOpen() const {
    return PopFever::pop() != nullptr;
}

bool TutoriHand::hudParked() const {
    const auto gold = onRoot("tf_gold");
    // A missing counter also counts as parked, which holds tutoriUpgrade() back until the HUD
    // exists.
    return !gold || gold->x() == PARKED_X;
}

bool TutoriHand::inBallGame() const {
    return Framework::current().play() && Framework::current().play()->state() == PlayState::MINIGAME;
}

// ---------------------------------------------------------------------------------------------
// The main hints

void TutoriHand::showMain(const char* kind, const std::shared_ptr<rt::DisplayObject>& hint,
                          const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                          const char* dismissPath) {
    removeTutori();
    // Recorded before the null check, so a hint that could not be built is not tried again on
    // every poll.
    state_ = kind;
    if (!hint || !parent)
        return;
    parent->addChild(hint);
    tutori_ = hint;
    // Without a path or a matching button the hint stays until removeTutori() or the next main
    // hint takes it away.
    const auto button = dismissPath ? onRoot(dismissPath) : nullptr;
    if (!button)
        return;
    std::weak_ptr<TutoriHand> weak = weak_from_this();
    // A copy, because the press comes long after this call has returned.
    std::string shownKind = kind;
    // The button's own press goes on as usual.
    dismiss_ = button->subscribe(rt::MouseEvent::MOUSE_DOWN, [weak, shownKind](rt::Event&) {
        auto self = weak.lock();
        if (!self)
            return;
        // The listener serves one press. The kind is compared because another hint may have taken
        // the slot since. state_ is left alone, so the next poll does not put the dismissed hint
        // straight back.
        self->dismiss_.reset();
        if (self->state_ == shownKind)
            takeAway(self->tutori_);
    });
}

void TutoriHand::tutoriUpgradeFull() {
    // Turning back here leaves state_ untouched, so a later poll tries again, for example once the
    // shop has closed.
    if (state_ == UPGRADE_FULL || coverHint() || shopOpen() || !Framework::current().root)
        return;
    removeTutori();
    state_ = UPGRADE_FULL;
    // The cover alone takes presses: it stands for the shop button.
    auto cover = LinkageManager::getDisplayObject(FULL);
    if (!cover)
        return;
    Framework::current().root->addChild(cover);
    tutori_full_ = cover;
    std::weak_ptr<TutoriHand> weak = weak_from_this();
    // The hand and the press listener both come after the delay; until then this class does not
    // react to a press on the cover.
    fullCall_ = rt::Runtime::current().scheduler().schedule(FULL_HAND_DELAY, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The cover may have been taken away during the delay, and then there is nothing to point
        // at.
        auto cover = self->coverHint();
        if (!cover || !cover->parent())
            return;
        auto hand = makeHint(UPGRADE_CLIP);
        if (hand && Framework::current().root) {
            // Main hints share one slot, so a hint shown during the delay must go before the slot
            // is overwritten, or nothing could remove it.
            self->removeTutori();
            Framework::current().root->addChild(hand);
            self->tutori_ = hand;
        }
        // Subscribed even when the hand could not be made; otherwise the cover would have no way
        // to go.
        self->coverPress_ = cover->subscribe(rt::MouseEvent::MOUSE_DOWN, [weak](rt::Event&) {
            auto s = weak.lock();
            if (!s)
                return;
            // The cover and hand go first, then the press is passed to the shop button, so
            // whatever the button opens is not left under the cover.
            s->coverPress_.reset();
            takeAway(s->tutori_full_);
            s->removeTutori();
            if (auto shop = onRoot("btns.btn_shop")) {
                rt::MouseEvent press(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true);
                shop->dispatchEvent(press);
            }
        });
    });
}

void TutoriHand::tutoriUpgrade() {
    // Any of these windows or states only postpones the hint, since state_ changes in showMain()
    // and not here.
    if (state_ == UPGRADE || inBallGame() || shopOpen() || giftOpen() || isFeverOpen() || hudParked())
        return;
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(Framework::current().root);
    showMain(UPGRADE, makeHint(UPGRADE_CLIP), root, nullptr);
}

void TutoriHand::tutoriBallGuid() {
    if (state_ == BALL_GUID || inBallGame() || shopOpen())
        return;
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(Framework::current().root);
    showMain(BALL_GUID, makeHint(BALL_GUID_CLIP), root, "btns.btn_ball");
}

void TutoriHand::cycleTutori() {
    if (state_ == CYCLE || shopOpen() || giftOpen() || isFeverOpen())
        return;
    auto hand = makeHint(HAND);
    // Measured in the button group, which is also the parent passed to showMain().
    if (hand)
        placeAt(*hand, buttons(), "btn_circle", CYCLE_PLACE);
    showMain(CYCLE, hand, buttons(), "btns.btn_circle");
}

void TutoriHand::feverTutori() {
    // Tests whether a start time is present, not its value: a stored 0 also means fever time was
    // started.
    if (state_ == FEVER || !Framework::current().data || Framework::current().data->memoryLoad().time_fever)
        return;
    auto hand = makeHint(HAND);
    if (hand)
        placeAt(*hand, buttons(), "btn_gift", FEVER_PLACE);
    showMain(FEVER, hand, buttons(), "btns.btn_gift");
}

void TutoriHand::tutori999() {
    const auto escape = onRoot("btns.btn_escape");
    // The escape button must be both present and visible, or the hand would point at nothing.
    if (state_ == TUTORI_999 || !escape || !escape->visible() || shopOpen() || giftOpen() || isFeverOpen())
        return;
    auto hand = makeHint(HAND);
    if (hand)
        place(*hand, PLACE_999);
    showMain(TUTORI_999, hand,
             std::dynamic_pointer_cast<rt::DisplayObjectContainer>(Framework::current().root),
             "btns.btn_escape");
}

// Drops the dismiss listener along with the clip, so a later press on the old button has no
// effect. state_ stays as it is, which keeps the poll from showing the same kind again.
void TutoriHand::removeTutori() {
    dismiss_.reset();
    takeAway(tutori_);
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::keyTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container) {
    // Shares the main slot but does not set state_, so the poll may replace this hand. The earlier
    // hint is gone even when null is returned.
    removeTutori();
    auto hand = makeHint(HAND);
    if (!hand || !container)
        return nullptr;
    placeAt(*hand, container, "btn_key", KEY_PLACE);
    container->addChild(hand);
    tutori_ = hand;
    return hand;
}

// ---------------------------------------------------------------------------------------------
// The ball game's and the play field's hints

void TutoriHand::tutoriBall() {
    if (!Framework::current().data || !Framework::current().root)
        return;
    // Needs all three: a stage past the new game, the BALL_HINT mark still enabled, and the poll's
    // permission in `enable`.
    if (Framework::current().data->memoryLoad().isClear == ClearStage::NEW_GAME ||
        !Framework::current().data->isEnable(MarkFlag::BALL_HINT) || !enable)
        return;
    auto hand = makeHint(HAND);
    if (!hand)
        return;
    hand->setX(BALL_X);
    hand->setY(BALL_FROM_Y);
    Framework::current().root->addChild(hand);
    tutori_ball_ = hand;
    // The count is a double, and % needs an integer. A count of 4 plays from "release", while 5
    // leaves the clip as it was made.
    if (static_cast<long long>(Framework::current().data->ball_count) % 2 == 0)
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(hand))
            clip->gotoAndPlay("release");
    // The tweens get a weak target, so they do not keep a removed hand alive.
    std::weak_ptr<rt::DisplayObject> target = hand;
    tm_.push(rt::Tween::create(rt::TweenTarget::property(target, "y"), rt::Easing::quadOut, BALL_FROM_Y,
                               BALL_Y, BALL_SECONDS));
    for (const char* axis : {"scaleX", "scaleY"})
        tm_.push(rt::Tween::create(rt::TweenTarget::property(target, axis), rt::Easing::quadOut,
                                   BALL_FROM_SCALE, 1, BALL_SECONDS));
}

void TutoriHand::removeTutoriBall() {
    // Once enough hits are counted the mark is saved, and tutoriBall() stops showing the hand for
    // good. Testing the mark first avoids saving it again. The clip is removed in either case.
    if (Framework::current().data && Framework::current().data->isEnable(MarkFlag::BALL_HINT) &&
        Framework::current().data->ball_count >= BALL_HINT_HITS)
        Framework::current().data->saveEnable(MarkFlag::BALL_HINT);
    takeAway(tutori_ball_);
}

void TutoriHand::initTutori999(std::chrono::milliseconds shown) {
    // A repeated call replaces the clip instead of stacking a second one.
    takeAway(tutori_999_);
    auto hint = makeHint(CLIP_999);
    if (auto bg = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(onRoot("viewBG")); hint && bg) {
        place(*hint, COUNTER_PLACE);
        bg->addChild(hint);
        tutori_999_ = hint;
    }
    // Scheduled even without the counter's background: a later tap restarts the count.
    std::weak_ptr<TutoriHand> weak = weak_from_this();
    removal999_ = rt::Runtime::current().scheduler().schedule(shown, [weak] {
        if (auto self = weak.lock())
            takeAway(self->tutori_999_);
    });
}

// ---------------------------------------------------------------------------------------------
// The upgrade shop's hints

std::shared_ptr<rt::DisplayObject>
TutoriHand::shopHand(const std::shared_ptr<rt::DisplayObjectContainer>& parent, double x, double y, double sx,
                     double sy) {
    // Shop hands have a slot of their own, so the poll's main hints do not disturb them. The old
    // hand goes even if the new one cannot be made.
    removeTutoriShop();
    auto hand = makeHint(HAND);
    if (!hand || !parent)
        return nullptr;
    place(*hand, {x, y, sx, sy});
    parent->addChild(hand);
    tutori_shop_ = hand;
    return hand;
}

std::shared_ptr<rt::DisplayObject> TutoriHand::rowHand(const std::shared_ptr<rt::DisplayObjectContainer>& row,
                                                       double x, double y, double sx, double sy) {
    auto hand = shopHand(row, x, y, sx, sy);
    if (hand) {
        std::weak_ptr<TutoriHand> weak = weak_from_this();
        // Must follow shopHand(), which drops the previous subscription. The hand then leaves by
        // itself when the row reports COMPLETE.
        shopDone_ = row->subscribe(rt::Event::COMPLETE, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->removeTutoriShop();
        });
    }
    return hand;
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::slotTutori(const std::shared_ptr<rt::DisplayObjectContainer>& row) {
    return rowHand(row, ROW_PLACE.x, ROW_PLACE.y, ROW_PLACE.sx, ROW_PLACE.sy);
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::slotTutoriLv20(const std::shared_ptr<rt::DisplayObjectContainer>& row) {
    return rowHand(row, ROW_LV20_PLACE.x, ROW_LV20_PLACE.y, ROW_LV20_PLACE.sx, ROW_LV20_PLACE.sy);
}

void TutoriHand::shopCloseTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container) {
    // Goes straight to shopHand(), so no COMPLETE event removes this hand; it stays until the next
    // shop hand or removeTutoriShop().
    shopHand(container, CLOSE_PLACE.x, CLOSE_PLACE.y, CLOSE_PLACE.sx, CLOSE_PLACE.sy);
}

void TutoriHand::removeTutoriShop() {
    // Dropping the subscription with the hand keeps an old row's COMPLETE from removing a hand
    // shown later on another row.
    shopDone_.reset();
    takeAway(tutori_shop_);
}

} // namespace game
