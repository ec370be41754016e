/*
 * Runs the in-game HUD: its buttons, need bars, drag cursors, ending messages and two tutorials.
 * game() schedules setUp(), which finds the display objects by path, wires their listeners,
 * applies the visibility for the saved clear stage and then lets update() bring bars, marks and
 * stand-by pictures in line. The button handlers act while the logic is in the GROW state and
 * mostly switch its state or open a window. On a new game stepUp() counts finished actions and
 * releases the next button. Listeners in wired_ last until removeEvent(), whereas delayed calls
 * and the stage watcher are not ended by it.
 */
#include "game/framework/GameUI.h"

#include "game/ClearStage.h"
#include "game/CustomWindow.h"
#include "game/FXGold.h"
#include "game/FXKey.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/PetEvent.h"
#include "game/TutoriHand.h"
#include "game/event/EventManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/GiftFlow.h"
#include "game/framework/PlayState.h"
#include "game/framework/ui/UIBar.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/PetGpu.h"
#include "game/media/SoundMaster.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/net/CouponManager.h"
#include "game/shop/PopKey.h"
#include "game/shop/PopPurchase.h"
#include "game/shop/PopShop.h"
#include "game/transitions/FlashingBtn.h"
#include "game/ui/BackManager.h"
#include "game/ui/EscapeButton.h"
#include "game/ui/ExclamShop.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "runtime/DisplayPath.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/TouchEvent.h"
#include "runtime/gpu/TouchPhase.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

using std::chrono::milliseconds;

// Dots separate child names; find() resolves such a path starting from the root.
constexpr const char* BTNS = "btns";
constexpr const char* BTN_BALL = "btns.btn_ball";
constexpr const char* BTN_FOOD = "btns.btn_food";
constexpr const char* BTN_WASHING = "btns.btn_washing";
constexpr const char* BTN_CUSTOM = "btns.btn_custom";
constexpr const char* BTN_CIRCLE = "btns.btn_circle";
constexpr const char* BTN_GIFT = "btns.btn_gift";
constexpr const char* BTN_SHOP = "btns.btn_shop";
constexpr const char* BTN_SHOP_NEW = "btns.btn_shop.mc_new";
constexpr const char* BTN_PURCHASE = "btns.btn_purchase";
constexpr const char* BTN_KEY = "btns.btn_key";
constexpr const char* BTN_ESCAPE = "btns.btn_escape";
constexpr const char* MC_PREMIUM = "btns.mc_premium";
constexpr const char* MC_FEVER = "btns.mc_fever";
// A second purchase button directly on the root, distinct from the one inside btns; both lead to
// onPurchase().
constexpr const char* ROOT_PURCHASE = "btn_purchase";
constexpr const char* CUSTOM_MC = "custom_mc";
constexpr const char* CUSTOM_CLOSE = "custom_mc.img_custom_close";
constexpr const char* TF_MSG = "tf_msg";
constexpr const char* BTN_RETRY = "btn_retry";
constexpr const char* TXT_ENDING_COUPON = "txt_ending_coupon";
constexpr const char* VIEW_UPGRADE = "viewUpgrade";

/// The buttons and the stand-by picture that shows in each one's place while it is hidden.
constexpr std::array<std::pair<const char*, const char*>, 6> STAND_BY{{
    {"btns.btn_custom", "btn_custom_bg"},
    {"btns.btn_food", "btn_food_bg"},
    {"btns.btn_washing", "btn_washing_bg"},
    {"btns.btn_ball", "btn_ball_bg"},
    {"btns.btn_circle", "btn_circle_bg"},
    {"btns.btn_gift", "btn_gift_bg"},
}};

/// What the upgrade shop covers while it is open, and shows again when it closes.
constexpr std::array<const char*, 14> SHOP_HIDES{
    "btns.btn_shop", "btn_purchase", "tf_gold", "tf_gold_sub", "tf_gold_short", "tf_sec_value", "tf_name",
    "playBar",       "btns",         "ui_left", "btn_option",  "btn_ranking",   "viewBG",       "icon_gold",
};

/// The first-play release: the step that brings each button out and the mark recorded for it.
struct StepRelease {
    // Null when the step brings out no button.
    const char* button;
    // Recorded the first time the step is reached, which also limits the analytics event to once.
    int mark;
    // Counted from the stepUp() call that reaches the step.
    milliseconds wait;
};
// Indexed by the step count after stepUp() has added to it: reaching 2 brings out the washing
// button after 2 s. From index 1 on, the buttons must stay in the same order as FIRST_PLAY_ORDER.
constexpr std::array<StepRelease, 5> STEP_RELEASE{{
    {nullptr, MarkFlag::TUTORIAL_STEP0, milliseconds{0}},
    {BTN_FOOD, MarkFlag::TUTORIAL_STEP1, milliseconds{0}},
    {BTN_WASHING, MarkFlag::TUTORIAL_STEP2, milliseconds{2'000}},
    {BTN_BALL, MarkFlag::TUTORIAL_STEP3, milliseconds{0}},
    {BTN_CIRCLE, MarkFlag::TUTORIAL_STEP4, milliseconds{2'000}},
}};

/// At a stage-0 set-up the buttons already earned come out one after another.
constexpr milliseconds FIRST_PLAY_BASE{1'000};
constexpr milliseconds FIRST_PLAY_STEP{300};
// The position is the rule: the button at index k needs a saved step count of at least k.
constexpr std::array<const char*, 5> FIRST_PLAY_ORDER{BTN_CUSTOM, BTN_FOOD, BTN_WASHING, BTN_BALL,
                                                      BTN_CIRCLE};

// Waits for a set-up at the first ending. The ball follows the shop by half a second so that their
// pop-ins start apart.
constexpr milliseconds STAGE1_CUSTOM{1'000};
constexpr milliseconds STAGE1_SHOP{1'000};
constexpr milliseconds STAGE1_BALL{1'500};
constexpr milliseconds CLOSE_BALL{500};

// A pop-in starts at four times the normal size and settles at scale 1.
constexpr double POP_FROM = 4;
constexpr double POP_SECONDS = 1;

constexpr double ENDING_X = 320;
constexpr double ENDING_Y = 400;
constexpr double ENDING_SCALE = 3;
constexpr double ENDING_PREMIUM_X = 100;
constexpr double ENDING_PREMIUM_Y = 400;
constexpr double ENDING_PREMIUM_SPREAD = 400;
constexpr int ENDING_PREMIUM_PIECES = 5;
constexpr double ENDING_PREMIUM_SCALE = 2;
constexpr double KEY_SCALE = 2;

// Frame numbers of the premium clip. The page shown first is frame 2 and the second is frame 1;
// the closing part plays on from frame 3.
constexpr int PREMIUM_FIRST_PAGE = 2;
constexpr int PREMIUM_SECOND_PAGE = 1;
constexpr int PREMIUM_CLOSING = 3;
// The needs are filled one second before the automatic press of the circle button, so the cycle
// starts with both at 100.
constexpr milliseconds PREMIUM_FILL{1'000};
constexpr milliseconds PREMIUM_CYCLE{2'000};
constexpr double FULL_NEED = 100;

// Without game data the stage reads as a new game, so callers that go on to use the data need
// their own check.
int stage() {
    return Framework::current().data ? Framework::current().data->memoryLoad().isClear : ClearStage::NEW_GAME;
}

double levelOf(std::uint32_t type) {
    return UpgradeManager::getLevel(type);
}

void hide(const std::shared_ptr<rt::DisplayObject>& object) {
    if (object)
        object->setVisible(false);
}

void show(const std::shared_ptr<rt::DisplayObject>& object) {
    if (object)
        object->setVisible(true);
}

// Moves the object to the last child index, which is drawn above its siblings. An object without a
// parent is left alone.
void raiseToTop(const std::shared_ptr<rt::DisplayObject>& object) {
    if (!object)
        return;
    if (auto* parent = object->parent())
        parent->setChildIndex(object.get(), parent->numChildren() - 1);
}

// Sends a made-up mouse-down straight to the object, so its usual handler runs without a pointer.
// premiumStep() uses this to start the cycle.
void press(const std::shared_ptr<rt::DisplayObject>& target) {
    if (!target)
        return;
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true);
    target->dispatchEvent(down);
}

// True when a touch on the listening object has just begun; moves and releases give false. The
// cast to TouchEvent is unchecked, so call this from TOUCH listeners and no others.
bool touchBegan(rt::Event& e) {
    const auto* target = dynamic_cast<const rt::gpu::GpuDisplayObject*>(e.currentTarget());
    const auto& touch = static_cast<rt::gpu::TouchEvent&>(e);
    return target && touch.getTouch(target, rt::gpu::TouchPhase::Began).has_value();
}

void detach(const std::shared_ptr<rt::DisplayObject>& object) {
    if (auto* parent = object ? object->parent() : nullptr)
        parent->removeChild(object.get());
}

void gameFont(const std::shared_ptr<rt::DisplayObject>& object) {
    if (auto* field = dynamic_cast<rt::TextField*>(object.get()))
        GameFont::setTextField(field);
}

} // namespace

GameUI::GameUI() : root_(Framework::current().root) {
    Framework::current().install(static_cast<HudControl*>(this));
    // Subscribed here and not in setUp(), so the listener is not part of wired_ and survives
    // removeEvent(). Data that is created after this object is not listened to.
    if (auto& data = Framework::current().data)
        needsChange_ = data->subscribe(GameData::CHANGE_NEEDS, this, &GameUI::onNeedsChange);
}

void GameUI::onNeedsChange(rt::Event&) {
    update();
}

GameUI::~GameUI() {
    // The framework may already be gone when the HUD is destroyed, hence the lookup that can come
    // back empty.
    if (auto* run = Framework::tryCurrent())
        run->uninstall(static_cast<const HudControl*>(this));
}

std::shared_ptr<rt::DisplayObject> GameUI::find(const std::string& path) const {
    auto root = root_.lock();
    // Null when the root has gone or nothing matches the path. Scenes differ in what they contain,
    // so callers have to check the result.
    return root ? rt::findByPath(*root, path) : nullptr;
}

void GameUI::later(milliseconds wait, std::function<void()> fn) {
    // Finished calls are cleared out whenever a new one is added, which keeps the list from
    // growing over a long run.
    std::erase_if(later_, [](const rt::ScheduledCall& call) { return !call.pending(); });
    later_.push_back(rt::Runtime::current().scheduler().schedule(wait, std::move(fn)));
}

// ---------------------------------------------------------------------------------------------
// Set-up

void GameUI::game() {
    // The delayed call holds a weak reference, so it neither keeps a released HUD alive nor runs
    // setUp() on it. This needs the object to be owned by a shared_ptr.
    std::weak_ptr<GameUI> weak = weak_from_this();
    later(SET_UP_DELAY, [weak] {
        if (auto ui = weak.lock())
            ui->setUp();
    });
}

void GameUI::setUp() {
    // A stay that ended without removeEvent (a language change) left its listeners on the old
    // instances; forget them so that this stay's list holds only its own.
    removeEvent();
    // Looked up again on each set-up and held weakly. While a bar is missing, setHunger() and
    // setClean() leave the stored need unchanged.
    hunger_ = std::dynamic_pointer_cast<UIBar>(find("playBar.hunger"));
    clean_ = std::dynamic_pointer_cast<UIBar>(find("playBar.clean"));

    auto self = shared_from_this();
    if (auto& logic = Framework::current().logic) {
        // The pet and the field are GPU objects and report touches, unlike the buttons below,
        // which listen for mouse-down.
        if (logic->pet && logic->pet->mc)
            wire(logic->pet->mc, rt::gpu::TouchEvent::TOUCH, &GameUI::onPetTouch);
        if (logic->res)
            wire(logic->res->area(), rt::gpu::TouchEvent::TOUCH, &GameUI::onAreaTouch);
    }
    wireButton(BTN_BALL, &GameUI::onBall, true);
    wireButton(BTN_FOOD, &GameUI::onFood, true);
    wireButton(BTN_WASHING, &GameUI::onWashing, true);
    wireButton(BTN_CUSTOM, &GameUI::onCustom, true);
    wireButton(BTN_CIRCLE, &GameUI::onCircle, true);
    wireButton(BTN_PURCHASE, &GameUI::onPurchase, true);
    wireButton(BTN_KEY, &GameUI::onKey, false);
    // This button is listened to through its own PRESSED event instead of a raw mouse-down, so it
    // does not go through wireButton().
    wire(find(BTN_ESCAPE), EscapeButton::PRESSED, &GameUI::onEscape);
    wireButton(BTN_GIFT, &GameUI::onGift, true);
    wireButton(BTN_SHOP, &GameUI::onShop, true);
    wireButton(CUSTOM_CLOSE, &GameUI::onCustomClose, true);
    wireButton(ROOT_PURCHASE, &GameUI::onPurchase, false);

    const int s = stage();
    // Must come before update(), which derives the stand-by pictures and the fever mark from the
    // buttons that are visible at that moment.
    applyStageVisibility(s);

    custom_ = std::dynamic_pointer_cast<CustomWindow>(find(CUSTOM_MC));

    for (const char* name : {"tf_sec_value", "tf_ball_value", "tf_quality_value"})
        gameFont(find(name));
    // These fields just display text; with the mouse disabled they do not take presses meant for
    // what lies beneath them.
    for (const char* name : {"tf_sec_value", "tf_gold"})
        if (auto field = find(name))
            field->setMouseEnabled(false);
    std::shared_ptr<rt::gpu::GpuDisplayObject> keyClip;
    if (Framework::current().logic && Framework::current().logic->res)
        if (auto area = Framework::current().logic->res->area())
            keyClip = area->getChildByName(FieldGpu::KEY_ANI);
    // One threshold governs both the key animation on the field and the purchase button on the
    // root: they show from ClearStage::IDLE on.
    const bool purchases = s >= ClearStage::IDLE;
    if (keyClip)
        keyClip->setVisible(purchases);
    if (auto purchase = find(ROOT_PURCHASE))
        purchase->setVisible(purchases);
    if (auto premium = find(MC_PREMIUM)) {
        premium->setAlpha(1);
        premium->setMouseEnabled(false);
    }
    if (auto badge = find(BTN_SHOP_NEW))
        badge->setMouseEnabled(false);
    if (auto fever = find(MC_FEVER)) {
        fever->setMouseEnabled(false);
        // Starts hidden so that update() finds a difference when the gift button is visible, and
        // pops the mark in.
        fever->setVisible(false);
    }

    // init() sets the bars directly to the stored needs, so that the tweened setting in update()
    // starts from those values.
    init();
    update();

    // The two tutorials belong to different stages, so at most one starts per set-up. Each also
    // checks its own mark and may do nothing.
    if (s == ClearStage::IDLE)
        initTutoriPremium();
    else if (s == ClearStage::SECOND_ENDING)
        initTutoriKey();
}

void GameUI::wire(const std::shared_ptr<rt::EventDispatcher>& target, const std::string& type,
                  void (GameUI::*method)(rt::Event&)) {
    // A missing object is skipped silently, which lets setUp() wire one list of buttons for scenes
    // that lack some of them.
    if (!target)
        return;
    // Keeping the handles in one list lets removeEvent() end the whole set at once.
    wired_.push_back(target->subscribe(type, this, method));
}

void GameUI::wireButton(const std::string& path, void (GameUI::*method)(rt::Event&), bool buttonMode) {
    auto button = find(path);
    if (!button)
        return;
    wire(button, rt::MouseEvent::MOUSE_DOWN, method);
    // Button mode exists on sprites alone; another kind of object is still wired but has no such
    // setting.
    if (auto* sprite = dynamic_cast<rt::Sprite*>(button.get()))
        sprite->setButtonMode(buttonMode);
}

void GameUI::applyStageVisibility(int s) {
    // At these two stages everything is hidden first, and the branches below schedule the pop-ins
    // of what the player has already earned.
    if (s == ClearStage::NEW_GAME || s == ClearStage::FIRST_ENDING) {
        for (const char* name : {BTN_CUSTOM, BTN_FOOD, BTN_WASHING, BTN_CIRCLE, BTN_BALL, BTN_SHOP, BTN_GIFT})
            hide(find(name));
    }
    if (s == ClearStage::NEW_GAME) {
        firstPlayRelease(Framework::current().data->memoryLoad().step);
    } else if (s == ClearStage::FIRST_ENDING) {
        // An enabled mark is one that has not been recorded yet. In that case the custom button
        // comes out alone, and closeCustom() hands over the shop afterwards.
        if (Framework::current().data->isEnable(MarkFlag::TUTORIAL_STEP1)) {
            popInLater(BTN_CUSTOM, STAGE1_CUSTOM);
        } else {
            popInLater(BTN_SHOP, STAGE1_SHOP);
            // The ball button is held back until its first upgrade level has been bought.
            if (levelOf(UpgradeManager::TYPE_BALL1) >= 1)
                popInLater(BTN_BALL, STAGE1_BALL);
        }
        startWatcher();
    }
    if (s < ClearStage::IDLE) {
        hide(find(BTN_PURCHASE));
        std::weak_ptr<rt::DisplayObject> purchase = find(ROOT_PURCHASE);
        // A zero wait still goes through the scheduler here, whereas popInLater() treats a zero
        // wait as a direct call.
        later(milliseconds{0}, [purchase] { hide(purchase.lock()); });
    }
    if (auto key = find(BTN_KEY))
        key->setVisible(s >= ClearStage::FIRST_ESCAPE);
}

void GameUI::firstPlayRelease(double step) {
    // With a saved step of 2 the custom, food and washing buttons are scheduled, and the loop ends
    // at k = 3 because 2 < 3. A step of 4 or more brings out all five.
    for (std::size_t k = 0; k < FIRST_PLAY_ORDER.size(); ++k) {
        // The custom button comes out at every start; each later one needs the step before it.
        if (k > 0 && step < static_cast<double>(k))
            break;
        // The waits run from 1300 ms for the custom button to 2500 ms for the circle, 300 ms
        // apart.
        popInLater(FIRST_PLAY_ORDER[k], FIRST_PLAY_BASE + FIRST_PLAY_STEP * static_cast<int>(k + 1));
    }
}

void GameUI::popInLater(const std::string& path, milliseconds wait) {
    // The instance is taken now: a pop-in whose scene has gone acts on an instance off the stage.
    std::weak_ptr<rt::DisplayObject> target = find(path);
    std::weak_ptr<GameUI> weak = weak_from_this();
    // Both references are weak. If the path matched nothing, or the object has since been
    // destroyed, the pop-in does nothing.
    auto pop = [weak, target] {
        auto ui = weak.lock();
        auto object = target.lock();
        if (ui && object)
            ui->effect(object);
    };
    // A zero wait runs before this method returns, so the caller can count on the button being
    // visible straight away.
    if (wait.count() == 0)
        pop();
    else
        later(wait, std::move(pop));
}

void GameUI::startWatcher() {
    // A watcher left over from an earlier set-up waits for the same condition, so it is kept
    // instead of doubled.
    if (watcher_)
        return;
    // A pulse of its own rather than a listener on the main stage: the watcher outlives the
    // stay, and the main stage's frame listeners belong to the stay.
    watcher_ = std::make_shared<rt::Sprite>();
    watcherFrame_ = watcher_->subscribe(rt::Event::ENTER_FRAME, this, &GameUI::onWatchFrame);
}

void GameUI::onWatchFrame(rt::Event&) {
    // Polled on each frame until the first quality upgrade is owned; then the rest of the method
    // runs once.
    if (levelOf(UpgradeManager::TYPE_QUALITY1) < 1)
        return;
    // Letting go of the listener and its sprite ends the polling and allows startWatcher() to make
    // a new pair later.
    watcherFrame_.reset();
    watcher_.reset();
    // The watcher can outlive the stay that started it, so the stage is read again. A record
    // already at IDLE or beyond must not be set back.
    if (stage() < ClearStage::IDLE)
        Framework::current().data->clearSave(ClearStage::IDLE);
    ADMobUtil::getInstance()->showBanner();
    for (const char* name : {BTN_CUSTOM, BTN_FOOD, BTN_WASHING, BTN_CIRCLE, BTN_BALL, BTN_GIFT})
        show(find(name));
}

void GameUI::removeEvent() {
    // With the bars forgotten, setHunger() and setClean() do nothing until the next setUp().
    // Delayed calls, a drag in progress and the watcher are left as they are.
    hunger_.reset();
    clean_.reset();
    wired_.clear();
}

// ---------------------------------------------------------------------------------------------
// Needs bars and marks

void GameUI::init() {
    if (!Framework::current().data)
        return;
    // Uses setValue() where setHunger() uses setTweenValue(), and copies from the data to the bar
    // without writing anything back.
    if (auto bar = hunger_.lock())
        bar->setValue(Framework::current().data->hunger);
    if (auto bar = clean_.lock())
        bar->setValue(Framework::current().data->clean);
}

double GameUI::hunger() const {
    // The game data is the source, not the bar, so the value can be read while no bar is on
    // screen.
    return Framework::current().data ? Framework::current().data->hunger : 0;
}

double GameUI::clean() const {
    return Framework::current().data ? Framework::current().data->clean : 0;
}

void GameUI::setHunger(double v) {
    auto bar = hunger_.lock();
    if (!bar || !Framework::current().data)
        return;
    bar->setTweenValue(v);
    // What gets stored is the bar's own value, not the argument, so that the data agrees with what
    // the bar took on.
    Framework::current().data->hunger = bar->value();
}

void GameUI::setClean(double v) {
    auto bar = clean_.lock();
    if (!bar || !Framework::current().data)
        return;
    bar->setTweenValue(v);
    Framework::current().data->clean = bar->value();
}

void GameUI::update() {
    // Called after set-up, after a change of needs and after the premium fill, so it has to be
    // harmless to repeat: marks animate on a change and not on each call.
    if (!Framework::current().data)
        return;
    GameData& data = *Framework::current().data;
    // The stored values make a round trip: read from the data, given to the bar, and written back
    // as the bar's value.
    setHunger(data.hunger);
    setClean(data.clean);
    const bool premium = data.isPremium();
    // The bars are done by now. Without the button group there are no marks or stand-by pictures
    // to adjust.
    if (!find(BTNS))
        return;
    // Comparing with the present visibility makes the pop-in and the recalculation run when the
    // premium state changes, not on every refresh.
    if (auto mark = find(MC_PREMIUM); mark && mark->visible() != premium) {
        UpgradeManager::updateSec();
        effect(mark);
        // A mark that turns off ends hidden although its pop-in ran.
        mark->setVisible(premium);
    }
    auto gift = find(BTN_GIFT);
    // The fever mark mirrors the gift button: it pops in when the button is out and disappears
    // without an effect when the button is hidden.
    if (auto fever = find(MC_FEVER); fever && gift && fever->visible() != gift->visible()) {
        if (gift->visible())
            effect(fever);
        else
            fever->setVisible(false);
    }
    for (const auto& [button, standBy] : STAND_BY) {
        auto b = find(button);
        auto picture = find(standBy);
        // Button and picture are opposites. A button that pops in later through effect() has its
        // picture hidden at the next update(), not during the pop-in.
        if (b && picture)
            picture->setVisible(!b->visible());
    }
}

std::shared_ptr<FlashingBtn> GameUI::effect(const std::shared_ptr<rt::DisplayObject>& target, bool raise) {
    // The target must not be null; the callers check it first. It is made visible at once, so a
    // later visibility test already counts it as out.
    target->setVisible(true);
    auto handle = std::make_shared<FlashingBtn>(target);
    // The two axes have separate tweens, both running from 4 to 1 within a second. tw_ar_ keeps
    // hold of them.
    for (const char* axis : {"scaleX", "scaleY"})
        tw_ar_.push(rt::Tween::create(rt::TweenTarget::property(target, axis), rt::Easing::backInOut,
                                      POP_FROM, 1, POP_SECONDS));
    GameSound::getInstance()->grow();
    // Optional because it changes the child order among the siblings for good, not just during the
    // animation.
    if (raise)
        raiseToTop(target);
    return handle;
}

// ---------------------------------------------------------------------------------------------
// First-play steps

void GameUI::stepUp(std::uint32_t n) {
    // Steps are counted on a new game alone, so handlers can call this at any stage without
    // checking.
    if (stage() != ClearStage::NEW_GAME || !Framework::current().data)
        return;
    GameData& data = *Framework::current().data;
    auto& record = data.memoryLoad();
    record.step = record.step + n;
    // Saved before the range check, so steps past the table still count in the record although
    // they release nothing.
    data.memorySave();
    const double step = record.step;
    // The table has five entries, so counts 0 to 4 are valid indexes and 5 ends here.
    if (step < 0 || step >= static_cast<double>(STEP_RELEASE.size()))
        return;
    // Going from 0 to 1 picks the food entry: its mark is recorded, the event is logged and the
    // button pops in at once. If n skips entries, the skipped buttons wait for firstPlayRelease()
    // at the next set-up.
    const auto index = static_cast<std::size_t>(step);
    const StepRelease& release = STEP_RELEASE[index];
    if (data.isEnable(release.mark)) {
        data.saveEnable(release.mark);
        FirebaseManager::logEvent(FirebaseManager::timeReleaseEvent(static_cast<int>(index)));
    }
    // Independent of the mark: a mark recorded earlier suppresses the log entry but not the
    // button.
    if (release.button)
        popInLater(release.button, release.wait);
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool GameUI::isGrow() const {
    // The common gate of the button handlers. True also means that the logic exists, so they use
    // it afterwards without a further null check.
    return Framework::current().logic && Framework::current().logic->state() == PlayState::GROW;
}

void GameUI::onPetTouch(rt::Event& e) {
    if (!touchBegan(e) || stage() == ClearStage::FIRST_ENDING || !Framework::current().logic)
        return;
    const auto state = Framework::current().logic->state();
    // HIT is accepted as well as GROW, so quick taps in a row each register while the reaction to
    // the previous one is still running.
    if (state == PlayState::GROW || state == PlayState::HIT)
        Framework::current().logic->switchState(PlayState::HIT);
}

void GameUI::onAreaTouch(rt::Event& e) {
    // A touch on the field while customizing counts as closing the window, just like its close
    // button.
    if (touchBegan(e) && Framework::current().logic &&
        Framework::current().logic->state() == PlayState::CUSTOM)
        closeCustom();
}

void GameUI::onBall(rt::Event&) {
    // The state stays GROW until the cursor is released, so isGrow() alone would let a second drag
    // begin; a held cursor_ is what blocks it.
    if (!isGrow() || cursor_)
        return;
    FirebaseManager::logEvent(FirebaseManager::GAME_BALL);
    startDrag(BTN_BALL, BALL_CURSOR, PlayState::MINIGAME);
}

void GameUI::onFood(rt::Event&) {
    if (!isGrow() || cursor_)
        return;
    FirebaseManager::logEvent(FirebaseManager::GAME_FOOD);
    // FOOD is merely remembered here; onCursorRelease() makes the switch.
    startDrag(BTN_FOOD, FOOD_CURSOR, PlayState::FOOD);
}

void GameUI::onWashing(rt::Event&) {
    if (!isGrow())
        return;
    // Washing has no drag cursor, so the state changes on the press itself. The water loop started
    // next plays until waterStop() is called or its loops run out.
    Framework::current().logic->switchState(PlayState::WASHING);
    GameSound::getInstance()->water();
    FirebaseManager::logEvent(FirebaseManager::GAME_WASING);
}

void GameUI::onCustom(rt::Event&) {
    if (!isGrow())
        return;
    // Opening is matched by closeCustom(), which is reached from the close button or from a touch
    // on the field.
    if (auto window = custom_.lock())
        window->open();
    Framework::current().logic->switchState(PlayState::CUSTOM);
    FirebaseManager::logEvent(FirebaseManager::GAME_CUSTOM);
}

void GameUI::onCustomClose(rt::Event&) {
    // Stops a late press from closing twice, and makes sure that closeCustom() has a logic to work
    // with.
    if (Framework::current().logic && Framework::current().logic->state() == PlayState::CUSTOM)
        closeCustom();
}

void GameUI::closeCustom() {
    // Both callers have checked for the CUSTOM state, and the code below relies on that: it uses
    // the logic and the game data without testing them.
    if (auto window = custom_.lock())
        window->close();
    GameLogic& logic = *Framework::current().logic;
    logic.endCustom();
    if (logic.pet)
        logic.pet->setState(PetEvent::HAPPY);
    // If this lands on step 1 of a new game, stepUp() records TUTORIAL_STEP1 itself, and the test
    // below then ends the method.
    stepUp();
    GameData& data = *Framework::current().data;
    // A record that reached stage 1 without the first step still owes the player the shop.
    if (!data.isEnable(MarkFlag::TUTORIAL_STEP1))
        return;
    // All five are recorded together, so none of them is logged later as newly reached, and the
    // next set-up at this stage goes straight to the shop.
    for (int mark : {MarkFlag::TUTORIAL_STEP1, MarkFlag::TUTORIAL_STEP0, MarkFlag::TUTORIAL_STEP2,
                     MarkFlag::TUTORIAL_STEP3, MarkFlag::TUTORIAL_STEP4})
        data.saveEnable(mark);
    hide(find(BTN_CUSTOM));
    FirebaseManager::logEvent(FirebaseManager::timeReleaseEvent(1));
    // The shop appears immediately and takes the place of the custom button hidden above; the
    // ball, if owned, follows half a second later.
    popInLater(BTN_SHOP, milliseconds{0});
    if (levelOf(UpgradeManager::TYPE_BALL1) >= 1)
        popInLater(BTN_BALL, CLOSE_BALL);
}

void GameUI::onCircle(rt::Event&) {
    if (!isGrow())
        return;
    // Comes first because it needs the GROW state checked above; what follows leaves the scene or
    // tidies up.
    Framework::current().logic->startCycle();
    if (stage() == ClearStage::NEW_GAME) {
        // The listeners are bound to the instances of the present frame, so they are dropped
        // before the root moves on to the next one.
        removeEvent();
        if (auto root = root_.lock())
            root->nextFrame();
    }
    TutoriHand::getInstance()->removeTutori();
    FirebaseManager::logEvent(
        FirebaseManager::GAME_CICLE, std::nullopt, std::nullopt,
        {{FirebaseManager::PARAM_IS_PREMIUM, Framework::current().data->isPremium() ? "true" : "false"}});
}

void GameUI::onGift(rt::Event&) {
    if (!isGrow())
        return;
    GiftFlow::open();
    FirebaseManager::logEvent(FirebaseManager::GAME_GIFT);
}

void GameUI::onShop(rt::Event&) {
    if (!isGrow())
        return;
    // When no window is created nothing gets hidden, since there would be no removal event to
    // bring the HUD back.
    if (auto window = PopShop::create()) {
        std::vector<std::weak_ptr<rt::DisplayObject>> hidden;
        for (const char* name : SHOP_HIDES) {
            if (auto object = find(name)) {
                // What was hidden before stays hidden: below stage 2 the gem shop, options and
                // ranking buttons are not the player's yet.
                if (object->visible())
                    hidden.emplace_back(object);
                object->setVisible(false);
            }
        }
        // Tied to the window leaving the stage, so the HUD returns whichever way the shop was
        // closed. The references are weak, so objects destroyed in the meantime are passed over.
        EventManager::instantEvent(window, rt::Event::REMOVED_FROM_STAGE, [hidden](rt::Event&) {
            for (const auto& object : hidden)
                show(object.lock());
        });
    }
    raiseToTop(find(VIEW_UPGRADE));
    GameData& data = *Framework::current().data;
    // The badge is cleared by the first visit from FIRST_ESCAPE on; earlier visits do not use up
    // the mark.
    if (stage() >= ClearStage::FIRST_ESCAPE && data.isEnable(MarkFlag::SHOP_NEW_MARK)) {
        data.saveEnable(MarkFlag::SHOP_NEW_MARK);
        hide(find(BTN_SHOP_NEW));
    }
    ExclamShop::tutoriCheck();
}

void GameUI::onPurchase(rt::Event&) {
    if (isGrow())
        PopPurchase::create();
}

void GameUI::onEscape(rt::Event&) {
    auto* button = dynamic_cast<EscapeButton*>(find(BTN_ESCAPE).get());
    // The order matters: buy() comes last, so nothing is paid when the state forbids an escape or
    // the button is missing.
    if (!isGrow() || !button || !button->buy())
        return;
    auto& run = Framework::current();
    run.logic->escape();
    // The first escape pays its ten keys and resets nothing.
    run.data->isUserEscape = false;
}

void GameUI::onKey(rt::Event&) {
    if (!isGrow())
        return;
    auto window = PopKey::create();
    if (!window)
        return;
    // One wait per window, however often the button is pressed while the shop is open: a
    // second listener would start a second escape.
    keyShopDone_ = window->subscribe(rt::Event::COMPLETE, [](rt::Event&) {
        // The logic is looked up on completion instead of being captured, because it may have gone
        // by then. Neither does the listener depend on this HUD.
        if (auto& logic = Framework::current().logic)
            logic->escape();
    });
}

// ---------------------------------------------------------------------------------------------
// Drag cursors

void GameUI::startDrag(const std::string& path, const char* linkage, PlayState state) {
    auto root = root_.lock();
    auto button = find(path);
    auto* stage = root ? root->stage() : nullptr;
    auto clip = LinkageManager::getDisplayObject(linkage);
    // All needed parts are gathered before anything changes, so a failure here leaves cursor_
    // empty and the button ready for another press.
    if (!root || !stage || !clip)
        return;
    // From here until the release, a filled cursor_ means that a drag is under way.
    cursor_ = clip;
    // The cursor rides under the pointer: the release and the field beneath must not meet it.
    cursor_->setMouseEnabled(false);
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(cursor_.get()))
        container->setMouseChildren(false);
    cursorButton_ = button;
    cursorState_ = state;
    root->addChild(cursor_);
    // Placed by hand once, because the frame listener first runs on a later frame and the clip
    // would otherwise appear at its default position.
    cursor_->setX(root->mouseX());
    cursor_->setY(root->mouseY() - CURSOR_LIFT);
    cursorFrame_ = cursor_->subscribe(rt::Event::ENTER_FRAME, this, &GameUI::onCursorFrame);
    // Listens on the stage and not on the button, as the pointer is usually elsewhere when it is
    // let go.
    cursorRelease_ = stage->subscribe(rt::MouseEvent::MOUSE_UP, this, &GameUI::onCursorRelease);
    // The button shows its "off" frame during the drag; onCursorRelease() puts it back to frame 1.
    if (auto* clipButton = dynamic_cast<rt::MovieClip*>(button.get()))
        clipButton->gotoAndStop("off");
}

void GameUI::onCursorFrame(rt::Event&) {
    auto root = root_.lock();
    if (!root || !cursor_)
        return;
    cursor_->setX(root->mouseX());
    cursor_->setY(root->mouseY() - CURSOR_LIFT);
}

void GameUI::onCursorRelease(rt::Event&) {
    if (!cursor_)
        return;
    // Moving the clip out empties cursor_ first, so a repeated release returns at the check above
    // and a new drag is possible.
    auto clip = std::move(cursor_);
    cursorFrame_.reset();
    detach(clip);
    cursorRelease_.reset();
    // The place of the drop is not tested: letting go anywhere switches to the state chosen at the
    // press.
    if (Framework::current().logic)
        Framework::current().logic->switchState(cursorState_);
    stepUp();
    // The button is held weakly and may have left with its scene during the drag; the cast then
    // gives null and the reset is skipped.
    if (auto* button = dynamic_cast<rt::MovieClip*>(cursorButton_.lock().get()))
        button->gotoAndStop(1);
    cursorButton_.reset();
}

// ---------------------------------------------------------------------------------------------
// Endings

void GameUI::ending(double value) {
    const bool premium = Framework::current().data && Framework::current().data->isPremium();
    // A normal ending shows one large label with the whole amount; a premium one spreads it over
    // several smaller labels.
    if (!premium) {
        auto label = FXGold::create(ENDING_X, ENDING_Y);
        label->setValue(value);
        label->setScaleX(ENDING_SCALE);
        label->setScaleY(ENDING_SCALE);
    } else {
        auto& random = rt::Runtime::current().random();
        for (int i = 0; i < ENDING_PREMIUM_PIECES; ++i) {
            // A draw of 0.5 for both gives x = 100 + 200 = 300 and y = 400 + 200 = 600.
            const double x = ENDING_PREMIUM_X + random.next() * ENDING_PREMIUM_SPREAD;
            const double y = ENDING_PREMIUM_Y + random.next() * ENDING_PREMIUM_SPREAD;
            auto label = FXGold::create(x, y);
            // The pieces add up to the whole: a value of 1000 appears as five labels of 200.
            label->setValue(value / ENDING_PREMIUM_PIECES);
            label->setScaleX(ENDING_PREMIUM_SCALE);
            label->setScaleY(ENDING_PREMIUM_SCALE);
        }
    }
    auto* field = dynamic_cast<rt::TextField*>(find(TF_MSG).get());
    if (!field)
        return;
    GameFont::setTextField(field);
    std::string text;
    if (premium)
        text = "[" + Localizing::get("txt-premium") + "] ";
    // The message names the full amount in both cases, not the share of a single piece.
    text += Localizing::get("GameUI-ending-can", StringUtil::numberShotString(value));
    field->setText(text);
}

void GameUI::ending2() {
    auto sound = GameSound::getInstance();
    sound->ending2_bgm();
    sound->walzer();
    if (auto retry = find(BTN_RETRY))
        retryClick_ = retry->subscribe(rt::MouseEvent::CLICK, this, &GameUI::onRetry);

    // Read once and captured by value below, so the message and the later label show the same
    // number even if the manager's count changes.
    const auto keys = GoldManager::getInstance()->gotKeys();
    if (auto root = root_.lock()) {
        if (auto gain = LinkageManager::getClip(GET_KEY)) {
            root->addChild(gain);
            sound->healing();
            keyGain_ = gain;
            // The label waits for the clip to finish; until then the gain animation has the screen
            // to itself. The handle is a member because the listener must outlast this method.
            keyGainDone_ = gain->subscribe(rt::Event::COMPLETE, [this, keys](rt::Event&) {
                // Its last frame, though invisible, would still take the presses meant for the
                // pet and the ball.
                if (auto clip = keyGain_.lock(); clip && clip->parent())
                    clip->parent()->removeChild(clip.get());
                GameSound::getInstance()->bonus();
                auto label = FXKey::create();
                label->setValue(static_cast<double>(keys));
                label->setScaleX(KEY_SCALE);
                label->setScaleY(KEY_SCALE);
            });
        }
    }
    if (auto* field = dynamic_cast<rt::TextField*>(find(TF_MSG).get())) {
        GameFont::setTextField(field);
        field->setText(Localizing::get("GameUI-ending2-key", std::to_string(keys)));
    }
    if (auto hint = find(TXT_ENDING_COUPON))
        hint->setVisible(
            CouponManager::isEnable(rt::Runtime::current().settings().getString("ENDING_COUPON_CODE", "")));
}

void GameUI::onRetry(rt::Event&) {
    // Below FIRST_ESCAPE the saved stage is left untouched, and a retry just returns to the game.
    if (stage() >= ClearStage::FIRST_ESCAPE)
        Framework::current().data->clearSave(ClearStage::SECOND_ENDING);
    // Lets go of the held channel. stopAll() alone would silence it but leave it held, and the
    // next ending2_bgm() would then not play.
    GameSound::getInstance()->ending2Stop();
    SoundMaster::stopAll();
    if (auto root = root_.lock())
        root->nextFrame();
    Framework::current().scene->goIntroSkip();
}

// ---------------------------------------------------------------------------------------------
// Premium tutorial

void GameUI::initTutoriPremium() {
    // The stage is checked here too, although setUp() has done so, which keeps a call from
    // elsewhere harmless. The mark is read but not recorded by this class.
    if (stage() != ClearStage::IDLE || !Framework::current().data->isEnable(MarkFlag::FIRST_PREMIUM))
        return;
    auto root = root_.lock();
    auto clip = LinkageManager::getClip(TUTORI_PREMIUM);
    if (!root || !clip)
        return;
    // A page still on screen from an earlier call goes first, so that one click turns one page.
    stopPremiumListening();
    if (auto old = premium_.lock())
        detach(old);
    premium_ = clip;
    root->addChild(clip);
    clip->gotoAndStop(PREMIUM_FIRST_PAGE);
    hide(find(BTN_GIFT));
    // Made transparent instead of hidden because update() manages the visibility. Its pop-in
    // changes scale and visibility but not alpha, so the mark stays unseen.
    if (auto fever = find(MC_FEVER))
        fever->setAlpha(0);
    // A click on the clip and the back event both lead to premiumStep(), so either one turns the
    // page.
    premiumClick_ = clip->subscribe(rt::MouseEvent::CLICK, this, &GameUI::onPremiumClick);
    premiumBack_ = BackManager::dispatcher().subscribe(BackManager::EVENT_BACK, this, &GameUI::onPremiumBack);
}

void GameUI::onPremiumClick(rt::Event&) {
    premiumStep();
}

void GameUI::onPremiumBack(rt::Event&) {
    // Done whether or not the page can turn, so the back press is taken even while premiumStep()
    // ignores it.
    BackManager::stopBack();
    premiumStep();
}

void GameUI::premiumStep() {
    auto clip = premium_.lock();
    // The page stays put outside GROW, because the sequence ends in a press of the circle button
    // that GROW alone accepts.
    if (!clip || !isGrow())
        return;
    // The first call goes from frame 2 to frame 1 and removes the hand; the second starts the
    // closing. On any other frame the clip is already closing and nothing happens.
    if (clip->currentFrame() == PREMIUM_FIRST_PAGE) {
        clip->gotoAndStop(PREMIUM_SECOND_PAGE);
        TutoriHand::getInstance()->removeTutori();
        return;
    }
    if (clip->currentFrame() != PREMIUM_SECOND_PAGE)
        return;
    // Dropped before the clip plays on, so clicks and back events during the closing part cannot
    // start the sequence twice.
    stopPremiumListening();
    clip->gotoAndPlay(PREMIUM_CLOSING);
    for (const char* name :
         {BTN_CUSTOM, BTN_FOOD, BTN_WASHING, BTN_BALL, BTN_CIRCLE, BTN_SHOP, BTN_PURCHASE}) {
        auto button = find(name);
        if (!button)
            continue;
        // The player must not open a window or start a drag during the two seconds before the
        // automatic press, or the state would no longer be GROW and the press would be ignored.
        button->setMouseEnabled(false);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(button.get());
            container && std::string_view(name) == BTN_FOOD)
            container->setMouseChildren(false);
    }
    std::weak_ptr<GameUI> weak = weak_from_this();
    std::weak_ptr<rt::MovieClip> weakClip = clip;
    later(PREMIUM_FILL, [weak, weakClip] {
        auto ui = weak.lock();
        if (!ui || !Framework::current().data)
            return;
        // Written straight to the data; the update() that follows passes the values to the bars.
        Framework::current().data->hunger = FULL_NEED;
        Framework::current().data->clean = FULL_NEED;
        ui->update();
        if (auto c = weakClip.lock())
            detach(c);
    });
    std::weak_ptr<rt::DisplayObject> circle = find(BTN_CIRCLE);
    // Goes through press(), so onCircle() runs with its usual checks although the button has just
    // been disabled for the mouse.
    later(PREMIUM_CYCLE, [circle] { press(circle.lock()); });
}

void GameUI::stopPremiumListening() {
    premiumClick_.reset();
    premiumBack_.reset();
}

// ---------------------------------------------------------------------------------------------
// Key tutorial

void GameUI::initTutoriKey() {
    GameData& data = *Framework::current().data;
    // This mark is recorded on the press of the key button, not on display, so the hand returns at
    // each set-up of this stage until then.
    if (!data.isEnable(MarkFlag::KEY_TUTORIAL))
        return;
    auto btns = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(find(BTNS));
    if (btns)
        keyHand_ = TutoriHand::getInstance()->keyTutori(btns);
    // A second mark keeps the analytics event to the first showing, while the tutorial itself may
    // appear many times.
    if (data.isEnable(MarkFlag::KEY_TUTORIAL_SHOWN)) {
        data.saveEnable(MarkFlag::KEY_TUTORIAL_SHOWN);
        FirebaseManager::logEvent(FirebaseManager::TUTORI_KEY);
    }
    // The key button is the stay's own instance, so this listener ends with the stay.
    if (auto key = find(BTN_KEY))
        keyTutoriPress_ = key->subscribe(rt::MouseEvent::MOUSE_DOWN, this, &GameUI::onKeyTutoriPress);
}

void GameUI::onKeyTutoriPress(rt::Event&) {
    if (auto hand = keyHand_.lock()) {
        auto btns = find(BTNS);
        // The hand is removed only while it still sits among the buttons; if it has been moved to
        // another parent it is left there.
        if (btns && hand->parent() == btns.get())
            detach(hand);
    }
    keyHand_.reset();
    // Ends the tutorial for good. The same press also reaches onKey(), which opens the key window
    // through its own listener.
    Framework::current().data->saveEnable(MarkFlag::KEY_TUTORIAL);
}

} // namespace game
