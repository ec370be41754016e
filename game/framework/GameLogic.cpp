/*
 * Runs play from the naming screen through pet care, washing and the ball game to the fall that
 * ends a cycle. game() builds the field and the pet, and from then on state_ says what the pet is
 * busy with: switchState starts an activity, and the pet's "complete" event, the washing clip's
 * end or the ball's landing brings it back to GROW. startCycle leads through ending and
 * onFallFrame to removeGame and the ending scene instead. removeEvent drops listeners and
 * removeGame the objects, which can happen in mid-activity, so activities test for a missing
 * field, pet or ball.
 */
#include "game/framework/GameLogic.h"

#include "game/AD2xManager.h"
#include "game/ClearStage.h"
#include "game/FXGold.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/PetEvent.h"
#include "game/TutoriHand.h"
#include "game/customParts/CustomData.h"
#include "game/event/EventManager.h"
#include "game/event/EventManagerGpu.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/GameUI.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/PetGpu.h"
#include "game/gpu/ScrollFieldGpu.h"
#include "game/gpu/WashingGpu.h"
#include "game/gpu/WaterGpu.h"
#include "game/mobile/CrossPromotion.h"
#include "game/popup/PopBallResult.h"
#include "game/popup/PopCoupon.h"
#include "game/popup/PopGift.h"
#include "game/popup/PopName.h"
#include "game/popup/PopRetention.h"
#include "game/shop/starterpack/PopStarterPack.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/ui/CircleButton.h"
#include "game/ui/GoldCounter.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/ShadowGuard.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/TouchEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Names on the main stage.
constexpr const char* AREA_PROPERTY = "area";
constexpr const char* TF_NAME = "tf_name";
constexpr const char* TF_INTRO = "tf_intro";
constexpr const char* BTN_GAME_START = "btn_game_start";
constexpr const char* BTN_RANDOM = "btn_random";
constexpr const char* EGG = "agg";
constexpr const char* EGG_OPEN = "open";
constexpr const char* WASHING_BUTTON = "btns.btn_washing";
// The pet names are the texts of this key followed by 1 … PET_NAME_COUNT.
constexpr std::string_view PET_NAME_KEY = "GameLogic-pet_name";

// The ball game's camera pulls the field this far left of the pet, this share of the way a frame.
constexpr double BALL_CAMERA_X = -150;
constexpr double BALL_CAMERA_PULL = 0.3;
// The toss: strength per hit and its cap, and the speeds at strength s.
constexpr double TOSS_STEP = 0.3;
constexpr double TOSS_MAX = 9.5;
// The floating amount of a hit rises from this far above the tap, at this scale.
constexpr double BONUS_LIFT = 100;
constexpr double LABEL_SCALE = 2;
constexpr double BALL_GRAVITY = 0.25;

// The washing clip eases toward the pet and a resting height, and stays this far inside the screen.
constexpr double WASHING_START_Y = -50;
constexpr double WASHING_REST_Y = 275;
constexpr double WASHING_FOLLOW_X = 0.2;
constexpr double WASHING_FOLLOW_Y = 0.1;
constexpr double WASHING_EDGE = 50;
constexpr double SCREEN_WIDTH = 640;

// The main stage's frame, within the game scene, that the cycle ending shows while the pet falls.
constexpr int FALL_FRAME = 4;

// Taps closer than this to the last accepted one count as the same spot.
constexpr double MACRO_SPOT = 1;
constexpr std::uint32_t MACRO_RUN = 20;

// Progress is read afresh on each call, and a run without data counts as 0.
int stage() {
    return Framework::current().data ? Framework::current().data->memoryLoad().isClear : 0;
}

double levelOf(std::uint32_t type) {
    return UpgradeManager::getLevel(type);
}

std::shared_ptr<rt::DisplayObject> rootChild(const char* name) {
    return Framework::current().root ? Framework::current().root->getChildByName(name) : nullptr;
}

std::shared_ptr<rt::TextField> rootText(const char* name) {
    return std::dynamic_pointer_cast<rt::TextField>(rootChild(name));
}

void hide(const std::shared_ptr<rt::gpu::GpuDisplayObject>& object) {
    if (object)
        object->setVisible(false);
}

} // namespace

// The run is given the PlayControl base pointer, and the destructor withdraws the same one. Both
// ask tryCurrent, so a logic made or destroyed while no run is current skips the call.
GameLogic::GameLogic() {
    if (auto* run = Framework::tryCurrent())
        run->install(static_cast<PlayControl*>(this));
}

GameLogic::~GameLogic() {
    if (auto* run = Framework::tryCurrent())
        run->uninstall(static_cast<const PlayControl*>(this));
}

std::shared_ptr<rt::gpu::GpuClip> GameLogic::area() const {
    return res ? res->area() : nullptr;
}

// Gives the position of the pet's clip in the field's own coordinates, so it fits children of the
// field such as the ball and the washing clip without conversion. There is no point until the pet,
// its clip, the clip's parent and the field all exist.
std::optional<rt::Point> GameLogic::petPoint() const {
    auto field = area();
    if (!pet || !pet->mc || !field)
        return std::nullopt;
    const auto* holder = pet->mc->parent();
    if (!holder)
        return std::nullopt;
    // The camera may shift the actor itself, so the clip's own x is not the field's.
    return holder->getTransformationMatrix(field.get()).transformPoint({pet->mc->x(), pet->mc->y()});
}

// ---------------------------------------------------------------------------------------------
// Scene entries

void GameLogic::title() {
    if (!Framework::current().data)
        return;
    if (const auto& language = Framework::current().data->memoryLoad().option_localizing)
        Localizing::setMode(*language);
}

void GameLogic::title2() {
    if (!Framework::current().data)
        return;
    Framework::current().data->saveEnable(MarkFlag::RETURNING_TITLE, false);
    if (!Framework::current().data->isEnable(MarkFlag::TUTORIAL_STEP1) &&
        (Framework::isAndroid() || Framework::isIOS()))
        CrossPromotion::start(Framework::current().root,
                              rt::Runtime::current().settings().getString("STORE_PACKAGE_ID", ""));
}

void GameLogic::game() {
    // A game that is still up (an entry without an ending before it) goes first, so that no
    // listener of it doubles with the new one's.
    if (res || pet)
        removeGame();
    removeIntroEvents();
    // Needs a shared owner, which is why GameFlow::init makes the logic with make_shared; on an
    // object without one this call throws.
    auto self = shared_from_this();
    GameData& data = *Framework::current().data;

    if (auto name = rootText(TF_NAME))
        name->setText(data.custom->name);

    state_ = PlayState::GROW;
    res = std::make_shared<FieldGpu>();
    if (auto gpu = GpuMain::getInst())
        gpu->addChild(res);
    // The field is published on the root under a fixed name until removeGame takes it off. With no
    // field the property is cleared, so one from an earlier game cannot be found there.
    auto field = area();
    if (Framework::current().root) {
        if (field)
            Framework::current().root->setDynamicProperty(AREA_PROPERTY, field);
        else
            Framework::current().root->removeDynamicProperty(AREA_PROPERTY);
    }

    pet = std::make_shared<PetGpu>();
    pet->district = DISTRICT;
    if (res->pet)
        res->pet->addChild(pet);
    std::weak_ptr<GameLogic> weak = self;
    // The listener goes on before initActor, so an open event raised during that call is still
    // caught. It holds the logic weakly, because a listener on the pet must not keep the logic
    // alive.
    EventManagerGpu::instantEvent(pet, PetGpu::OPEN, [weak](rt::Event&) {
        if (auto logic = weak.lock())
            logic->onPetOpen();
    });
    pet->initActor();

    if (field) {
        camera_ = std::make_shared<ScrollFieldGpu>(field);
        camera_->fix(pet);
        hide(field->getChildByName(FieldGpu::CAN_PILE));
    }

    auto sound = GameSound::getInstance();
    sound->titleStop();
    sound->bgm();
    CustomCanGpu::current().enable = true;

    if (Framework::current().root)
        mainFrame_ =
            Framework::current().root->subscribe(rt::Event::ENTER_FRAME, this, &GameLogic::onMainFrame);
    petComplete_ = pet->subscribe(PetGpu::COMPLETE, this, &GameLogic::onPetComplete);
    if (auto name = rootText(TF_NAME))
        namePress_ = name->subscribe(rt::MouseEvent::MOUSE_DOWN, this, &GameLogic::onNamePress);

    auto& counter = Framework::current().slot<GoldCounter>();
    counter.updateCanBG();
    counter.updateGold();
    UpgradeManager::updateSec();

    const int s = stage();
    if (s >= ClearStage::FIRST_ENDING && s < ClearStage::FIRST_ESCAPE)
        TutoriHand::getInstance()->init();
    PopCoupon::checkResumed();
    PopGift::checkResumed();
    StarterPackManager::init();
    offerGifts(s);
}

void GameLogic::offerGifts(int s) {
    // The boost doubles every total while it runs, so its changes redraw the income texts.
    gameHooks_.push_back(AD2xManager::dispatcher()->subscribe(
        AD2xManager::EVENT_CHANGE, [](rt::Event&) { UpgradeManager::updateSec(); }));
    if (s < ClearStage::FIRST_ESCAPE)
        return;
    PopRetention::checkResumed();
    // The starter pack is offered at most once per GameLogic, and only with time left on it and
    // TYPE_BALL2 at level 1 or more. It waits for the retention popup to close rather than opening
    // at once.
    if (starterPackOffered_ || StarterPackManager::getTimeLeft() <= 0 ||
        levelOf(UpgradeManager::TYPE_BALL2) <= 0)
        return;
    starterPackOffered_ = true;
    EventManager::instantEvent(PopRetention::dispatcher(), PopRetention::EVENT_CLOSE,
                               [](rt::Event&) { PopStarterPack::create(); });
}

void GameLogic::onPetOpen() {
    if (!pet)
        return;
    if (stage() == ClearStage::FIRST_ENDING && levelOf(UpgradeManager::TYPE_BALL1) == 0) {
        pet->setState(PetEvent::AGG);
        // "complete" comes after the actor's own reaction to the end of "agg", so the jump wins
        // over the walk that the actor picks there.
        std::weak_ptr<PetGpu> weakPet = pet;
        EventManagerGpu::instantEvent(pet, PetGpu::COMPLETE, [weakPet](rt::Event&) {
            if (auto p = weakPet.lock())
                p->setState(PetEvent::JUMP);
        });
    } else {
        pet->setState(PetEvent::HAPPY);
    }
}

void GameLogic::onNamePress(rt::Event&) {
    PopName::create();
}

void GameLogic::onMainFrame(rt::Event&) {
    auto field = area();
    if (state_ != PlayState::MINIGAME || !Framework::current().isSystemEnable() || !field || !pet)
        return;
    // The target is the field x at which field x plus pet x makes -150, and each frame covers 0.3
    // of the way left. With the field at 0 and the pet at 100 the target is -250, and the first
    // frame moves the field to -75.
    const double target = BALL_CAMERA_X - pet->x();
    field->setX(field->x() + (target - field->x()) * BALL_CAMERA_PULL);
}

// ---------------------------------------------------------------------------------------------
// The state machine and pet care

void GameLogic::endCustom() {
    state_ = PlayState::GROW;
}

// HIT is a reaction and not a state: it plays and returns before state_ is touched, so the
// activity under way goes on. Any other value is ignored when it is already current, so a repeated
// request does not start the same activity again.
void GameLogic::switchState(PlayState s) {
    if (s == PlayState::HIT) {
        if (!pet)
            return;
        const rt::Point pointer = Framework::current().root ? rt::Point{Framework::current().root->mouseX(),
                                                                        Framework::current().root->mouseY()}
                                                            : rt::Point{};
        if (isMacro(pointer))
            return;
        pet->setState(PetEvent::HIT);
        auto sound = GameSound::getInstance();
        sound->hit();
        sound->chick();
        return;
    }
    if (s == state_)
        return;
    state_ = s;
    if (!pet)
        return;
    if (s == PlayState::MINIGAME) {
        pet->stop();
        startBallGame();
    } else if (s == PlayState::FOOD) {
        pet->setState(PetEvent::FOOD);
    } else if (s == PlayState::WASHING) {
        startWashing();
    } else if (s == PlayState::CUSTOM) {
        pet->stop();
    }
}

// The same event ends every animation, so state_ decides what it means. FOOD pays out through
// foodUp and returns to GROW, where no branch applies, so the end of the HAPPY that follows pays
// nothing more. MINIGAME takes only HAPPY as its end, because each toss plays JUMP. WASHING is
// absent here: the washing clip's own end closes it.
void GameLogic::onPetComplete(rt::Event&) {
    if (state_ == PlayState::CUSTOM) {
        state_ = PlayState::GROW;
    } else if (state_ == PlayState::FOOD) {
        if (pet)
            pet->setState(PetEvent::HAPPY);
        Framework::current().data->foodUp();
        state_ = PlayState::GROW;
    } else if (state_ == PlayState::MINIGAME) {
        if (pet && pet->state() == PetEvent::HAPPY)
            state_ = PlayState::GROW;
    } else if (state_ == PlayState::CICLE) {
        ending();
    }
}

// Nothing here times the cycle. When the WASHING animation completes, onPetComplete finds CICLE
// and calls ending(). The can switched off here is switched on again by the next game().
void GameLogic::startCycle() {
    if (!pet)
        return;
    state_ = PlayState::CICLE;
    pet->setState(PetEvent::WASHING);
    CustomCanGpu::current().enable = false;
}

// Pet hits and ball hits share this count of taps on one spot. A tap less than 1 from the last
// accepted one raises it, and is refused once the count passes 20 + 20 * r, with r drawn anew each
// time: at r = 0.5 the limit is 30, so a count of 31 is refused. A tap further away sets the count
// to 0. Accepted taps move the stored point, so a slow drift still counts as one run.
bool GameLogic::isMacro(const rt::Point& point) {
    if (!macroPoint_) {
        macroPoint_ = point;
        return false;
    }
    if (rt::Point::distance(point, *macroPoint_) < MACRO_SPOT) {
        // Held at its top rather than wrapped, so an endless run never starts counting again.
        if (macroCount_ < std::numeric_limits<std::uint32_t>::max())
            ++macroCount_;
        const double r = rt::Runtime::current().random().next();
        if (macroCount_ > MACRO_RUN + MACRO_RUN * r)
            return true;
    } else {
        macroCount_ = 0;
    }
    macroPoint_ = point;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Washing

void GameLogic::startWashing() {
    auto field = area();
    // A washing clip is set only while a washing runs, so this test keeps a second one from
    // replacing the first and its listeners.
    if (washing || !field)
        return;
    washingDone_ = false;
    washing = std::make_shared<WashingGpu>();
    auto button =
        Framework::current().root ? rt::findByPath(*Framework::current().root, WASHING_BUTTON) : nullptr;
    washing->setX(button ? button->x() : 0);
    washing->setY(WASHING_START_Y);
    field->addChild(washing);
    washingFrame_ = washing->subscribe(rt::Event::ENTER_FRAME, this, &GameLogic::onWashingFrame);
    washingEnd_ = washing->subscribe(rt::gpu::GpuClip::SEQUENCE_END, this, &GameLogic::onWashingEnd);
}

void GameLogic::onWashingFrame(rt::Event&) {
    auto field = area();
    if (!washing || !field || !pet)
        return;
    const auto petAt = petPoint();
    const double petX = petAt ? petAt->x : washing->x();
    // The clip covers 0.2 of the way to the pet and 0.1 of the way to its resting height each
    // frame: from -50 towards 275 the first step is 32.5, giving -17.5. The edge test then works
    // in screen units. With the field at -150 and the clip at 180 it would be at 30, so it moves
    // to 200, which is 50 on screen.
    washing->setX(washing->x() + (petX - washing->x()) * WASHING_FOLLOW_X);
    washing->setY(washing->y() + (WASHING_REST_Y - washing->y()) * WASHING_FOLLOW_Y);
    const double screenX = washing->x() + field->x();
    if (screenX < WASHING_EDGE)
        washing->setX(washing->x() + (WASHING_EDGE - screenX));
    else if (screenX > SCREEN_WIDTH - WASHING_EDGE)
        washing->setX(washing->x() - (screenX - (SCREEN_WIDTH - WASHING_EDGE)));

    // About one frame in three stops here. In the others a drop falls, the pet reacts and cleanUp
    // is credited. washingDone_ notes that this happened at least once, and endWashing rewards the
    // player only then.
    if (rt::Runtime::current().random().below(3) == 0)
        return;
    auto drop = WaterGpu::create();
    field->addChild(drop);
    drop->start(washing->x(), washing->y());
    waters_.push_back(drop);
    pet->setState(PetEvent::WASHING);
    Framework::current().data->cleanUp();
    washingDone_ = true;
}

void GameLogic::onWashingEnd(rt::Event&) {
    endWashing(false);
}

// With `teardown` the clip, its sound and the drops go, but the state stays and nothing is
// rewarded, because removeGame is taking the pet away as well.
void GameLogic::endWashing(bool teardown) {
    // The drops only live while a washing runs, so without one there is nothing to end.
    if (!washing)
        return;
    washingFrame_.reset();
    washingEnd_.reset();
    // Moving the clip out empties the member first, so a call that comes back here during the
    // removal finds nothing to end. The local owner keeps the clip alive until the function
    // returns.
    auto clip = std::move(washing);
    clip->removeFromParent(true);
    GameSound::getInstance()->waterStop();
    if (!teardown) {
        state_ = PlayState::GROW;
        if (washingDone_) {
            if (Framework::current().ui)
                Framework::current().ui->stepUp();
            if (pet)
                pet->setState(PetEvent::HAPPY);
        }
    }
    for (const auto& drop : waters_)
        drop->removeFromParent();
    waters_.clear();
}

// ---------------------------------------------------------------------------------------------
// The ball game

void GameLogic::startBallGame() {
    auto field = area();
    if (!field || !pet)
        return;
    GameData& data = *Framework::current().data;
    // Each toss raises the speed, so a new game has to start from the initial value again.
    data.ball_speed = data.ball_speed_init;
    if (!ball) {
        // Gravity stays 0 until setUpBallGame turns it on, so it does not pull the ball down
        // during the delay.
        BallGpu::current().gravity = 0;
        ball = BallGpu::create();
        placeBall();
        if (auto rect = field->getChildByName(FieldGpu::RECT))
            ball->initRect(*rect);
        field->addChild(ball);
    }
    if (pet->mc)
        pet->mc->setScaleX(1);
    if (stage() >= ClearStage::IDLE && data.isEnable(MarkFlag::FIRST_BALL_GAME2))
        data.saveEnable(MarkFlag::FIRST_BALL_GAME2);

    // The callback holds a plain `this` and belongs to this one game, so removeBallEvents cancels
    // it when the game ends or is torn down before the delay is over.
    ballSetUp_ = rt::Runtime::current().scheduler().schedule(BALL_SET_UP_DELAY, [this] { setUpBallGame(); });
}

void GameLogic::placeBall() {
    const auto at = petPoint();
    if (!ball || !at)
        return;
    ball->setX(at->x + ballpx);
    ball->setY(at->y - ballpy);
}

void GameLogic::setUpBallGame() {
    if (!ball || !pet)
        return;
    GameData& data = *Framework::current().data;
    const int s = stage();
    // Taps count only past NEW_GAME and with TYPE_BALL1 at level 1 or more. Otherwise no touch
    // listener is added, the ball gets just the toss below, and the game ends when it lands.
    countingHits_ = s > ClearStage::NEW_GAME && levelOf(UpgradeManager::TYPE_BALL1) > 0;
    if (countingHits_) {
        if (auto gpu = GpuMain::getInst())
            ballTouch_ = gpu->subscribe(rt::gpu::TouchEvent::TOUCH, this, &GameLogic::onBallTouch);
    }
    if (s >= ClearStage::FIRST_ENDING)
        PopBallResult::create();
    // Count and key are written as a pair, because hitBall compares them before it adds a hit.
    // Both come before ballTose, which reads the count to decide on the fever.
    data.ball_count = 0;
    data.ball_count_key = ShadowGuard::shadow(0);
    CustomCanGpu::current().enable = false;
    BallGpu::current().gravity = BALL_GRAVITY;
    boundRight_ = BallGpu::dispatcher()->subscribe(BallGpu::BOUND_RIGHT, this, &GameLogic::onBoundRight);
    boundBottom_ = BallGpu::dispatcher()->subscribe(BallGpu::BOUND_BOTTOM, this, &GameLogic::onBoundBottom);
    ballTose();
}

void GameLogic::onBallTouch(rt::Event& e) {
    const auto& touches = static_cast<rt::gpu::TouchEvent&>(e).touches();
    // One event scores at most one hit, however many fingers came down in it; touches that move or
    // end score none.
    const auto began = std::find_if(touches.begin(), touches.end(), [](const rt::gpu::Touch& t) {
        return t.phase() == rt::gpu::TouchPhase::Began;
    });
    // GPU stage units are the design stage's, like the main stage's own coordinates.
    if (began != touches.end())
        hitBall(began->globalX(), began->globalY());
}

void GameLogic::hitBall(double x, double y) {
    if (!ball || !countingHits_)
        return;
    if (isMacro({x, y}))
        return;
    GameData& data = *Framework::current().data;
    // A count that is not finite or no longer matches its key starts over at 0, while the hit
    // itself still tosses the ball and pays.
    if (std::isfinite(data.ball_count) && ShadowGuard::agrees(data.ball_count, data.ball_count_key)) {
        data.ball_count += 1;
        data.ball_count_key = ShadowGuard::shadow(data.ball_count);
    } else {
        data.ball_count = 0;
        data.ball_count_key = ShadowGuard::shadow(0);
    }
    TutoriHand::getInstance()->removeTutoriBall();
    // Lifts the pause that onBoundBottom may have set, then brings the ball back to the pet before
    // it is thrown. The count was raised above, so the hit that reaches BALL_FEVER_HITS already
    // gets the fever in both the toss and the bonus, and the panel is updated last with the final
    // count.
    ball->pause = false;
    placeBall();
    ballTose();
    ballBonus(x, y);
    PopBallResult::update();
}

// The throw is drawn at the present speed, and the speed rises for the next one. At s = 2 with
// both draws 0.5, dx is 0.5 * 20 = 10 and dy is 0.5 * -24 = -12, with up being negative, and the
// speed becomes 2.3. The cap of 9.5 limits dx to 57.5 for a draw of 1. gameUp runs for each toss,
// including the opening one that no tap caused.
void GameLogic::ballTose() {
    if (!ball)
        return;
    GameData& data = *Framework::current().data;
    auto& random = rt::Runtime::current().random();
    const double s = data.ball_speed;
    const double r1 = random.next();
    const double r2 = random.next();
    ball->dx = r1 * (10 + 5 * s);
    ball->dy = r2 * (-10 - 7 * s);
    data.ball_speed = std::min(s + TOSS_STEP, TOSS_MAX);
    if (data.ball_count >= BALL_FEVER_HITS)
        ball->setFever();
    data.gameUp();
    if (pet) {
        pet->setState(PetEvent::STAY);
        pet->setState(PetEvent::JUMP);
    }
    TutoriHand::getInstance()->tutoriBall();
}

void GameLogic::ballBonus(double x, double y) {
    if (stage() < ClearStage::FIRST_ENDING)
        return;
    double v = UpgradeManager::getTotalValue(UpgradeManager::TYPE_BALL1);
    auto label = FXGold::create(x, y - BONUS_LIFT);
    double scale = LABEL_SCALE;
    // In the fever the super ball's percentage is added first and the sum is then doubled: 100
    // with a bonus of 50 gives 150 and then 300. The label doubles its scale too, from 2 to 4, and
    // shows the same amount that goes to the gold.
    if (Framework::current().data->ball_count >= BALL_FEVER_HITS) {
        const auto type = UpgradeManager::TYPE_SUPER_BALL;
        const double bonus = UpgradeManager::getSuperValue(type, static_cast<std::uint32_t>(levelOf(type)));
        v = v + v * bonus / 100;
        v = v * 2;
        scale *= 2;
    }
    label->setScaleX(scale);
    label->setScaleY(scale);
    GoldManager::getInstance()->addGold(v);
    label->setValue(v);
}

// The door is looked up step by step, and a missing part only skips its animation; the sound plays
// either way.
void GameLogic::onBoundRight(rt::Event&) {
    auto field = area();
    auto map = field ? field->getChildByName<rt::gpu::GpuSprite>(FieldGpu::MAP) : nullptr;
    auto door = map ? map->getChildByName<rt::gpu::GpuSprite>(FieldGpu::DOOR) : nullptr;
    if (auto ani = door ? door->getChildByName<rt::gpu::GpuClip>(FieldGpu::DOOR_ANI) : nullptr)
        ani->gotoAndPlay(2);
    GameSound::getInstance()->closeDoor();
}

void GameLogic::onBoundBottom(rt::Event&) {
    if (!ball)
        return;
    // The first-play pause: the ball waits below the field until the player can buy the first
    // per-second upgrade. Only a game whose taps count can toss it again, so only such a game
    // waits; any other would never end.
    if (countingHits_ && levelOf(UpgradeManager::TYPE_BALL1) > 0 && levelOf(UpgradeManager::TYPE_SEC1) == 0 &&
        !UpgradeManager::upgradeAble()) {
        ball->pause = true;
        return;
    }
    // Asked for before endBallGame, whose first call is PopBallResult::gameover.
    if (stage() >= ClearStage::FIRST_ENDING)
        PopBallResult::create();
    endBallGame();
}

// GROW is set before HAPPY starts, so the end of that animation finds nothing to do in
// onPetComplete. Cancelling the ball events also turns hit counting off, so a late tap cannot
// score.
void GameLogic::endBallGame() {
    PopBallResult::gameover();
    Framework::current().data->ball_count = 0;
    CustomCanGpu::current().enable = true;
    disposeBall();
    removeBallEvents();
    state_ = PlayState::GROW;
    if (pet)
        pet->setState(PetEvent::HAPPY);
    TutoriHand::getInstance()->removeTutoriBall();
}

void GameLogic::removeBallEvents() {
    ballSetUp_.cancel();
    countingHits_ = false;
    ballTouch_.reset();
    boundRight_.reset();
    boundBottom_.reset();
}

void GameLogic::disposeBall() {
    if (!ball)
        return;
    auto b = std::move(ball);
    b->removeFromParent(true);
}

// ---------------------------------------------------------------------------------------------
// The cycle ending

void GameLogic::ending() {
    fallSpeed_ = 0;
    if (res && res->mc) {
        for (const char* name : {FieldGpu::BG, FieldGpu::BOTTOM1, FieldGpu::BOTTOM2})
            hide(res->mc->getChildByName(name));
    }
    if (auto field = area()) {
        hide(field->getChildByName(FieldGpu::MAP));
        if (auto cans = field->getChildByName(FieldGpu::CANS)) {
            cans->setVisible(false);
            cans->setAlpha(0);
        }
        if (auto pile = field->getChildByName(FieldGpu::CAN_PILE))
            pile->setAlpha(0);
    }
    if (Framework::current().root) {
        falling_ = true;
        fallFrame_ =
            Framework::current().root->subscribe(rt::Event::ENTER_FRAME, this, &GameLogic::onFallFrame);
        Framework::current().root->gotoAndStop(FALL_FRAME, Framework::current().root->currentScene().name);
        if (auto* platform = Framework::current().root->stage())
            platform->setFocus(nullptr);
    }
    auto sound = GameSound::getInstance();
    sound->bgmStop();
    if (stage() == ClearStage::NEW_GAME)
        sound->walzer();
    removeEvent();
}

// The speed grows by 1 a frame, so the pet has dropped 1 + 2 + 3 + 4 = 10 after four frames. It
// falls until it is below FALL_END_Y; with no pet the ending follows at once. The listener goes
// first, so no further frame repeats the change of scene.
void GameLogic::onFallFrame(rt::Event&) {
    fallSpeed_ += 1;
    if (pet)
        pet->setY(pet->y() + fallSpeed_);
    if (pet && pet->y() <= FALL_END_Y)
        return;
    fallFrame_.reset();
    falling_ = false;
    removeGame();
    if (Framework::current().scene)
        Framework::current().scene->goEnding();
}

void GameLogic::createTipPop() {
    const CustomData& looks = *Framework::current().data->custom;
    // Name and looks are copied by value, and the custom data is fetched again after goIntroSkip,
    // so the player's choices survive whatever that call does to them.
    const std::string name = looks.name;
    const std::uint32_t head = looks.head();
    const std::uint32_t eye = looks.eye();
    const std::uint32_t body = looks.body();
    const std::uint32_t etc = looks.etc();
    Framework::current().scene->goIntroSkip();
    CustomData& custom = *Framework::current().data->custom;
    custom.name = name;
    custom.setHead(head);
    custom.setEye(eye);
    custom.setBody(body);
    custom.setEtc(etc);
    if (auto field = rootText(TF_NAME))
        field->setText(name);
}

// ---------------------------------------------------------------------------------------------
// Teardown

void GameLogic::removeEvent() {
    mainFrame_.reset();
    petComplete_.reset();
    namePress_.reset();
    removeBallEvents();
    gameHooks_.clear();
}

// Works on a half-built game as well as a full one, since each part is tested before it goes;
// game() relies on this to clear a game that is still up. The field and the pet are moved out of
// their members before removal, so area() and petPoint() give nothing to code that runs meanwhile.
// state_ is left as it is, and game() sets it anew.
void GameLogic::removeGame() {
    removeEvent();
    if (falling_) {
        fallFrame_.reset();
        falling_ = false;
    }
    if (ball) {
        // A game torn down mid-ball (a language change) takes its score panel with it.
        PopBallResult::gameover();
        TutoriHand::getInstance()->removeTutoriBall();
        disposeBall();
    }
    endWashing(true);
    camera_.reset();
    if (res) {
        auto field = std::move(res);
        field->removeFromParent(true);
    }
    if (pet) {
        auto actor = std::move(pet);
        actor->removeFromParent();
        actor->removeEvent();
        actor->dispose();
    }
    if (Framework::current().root)
        Framework::current().root->removeDynamicProperty(AREA_PROPERTY);
}

// ---------------------------------------------------------------------------------------------
// Naming

std::string GameLogic::randomName() {
    std::vector<std::string> names;
    for (int i = 1; i <= PET_NAME_COUNT; ++i) {
        std::string name = Localizing::get(std::string(PET_NAME_KEY) + std::to_string(i));
        if (!name.empty())
            names.push_back(std::move(name));
    }
    if (names.empty())
        return {};
    return names[rt::Runtime::current().random().below(names.size())];
}

// The field starts with a random name, which a saved one then replaces. In that case the random
// button also stops pulsing, since the player already has a name. An earlier frame listener is
// dropped first, so entering twice does not double it.
void GameLogic::intro() {
    removeIntroEvents();
    if (auto field = rootText(TF_INTRO)) {
        field->setText(randomName());
        const auto& saved = Framework::current().data->memoryLoad().firstName;
        if (saved && !saved->empty()) {
            field->setText(*saved);
            stopRandomPulse();
        }
    }
    if (!Framework::current().root)
        return;
    introRunning_ = true;
    introFrame_ =
        Framework::current().root->subscribe(rt::Event::ENTER_FRAME, this, &GameLogic::onIntroFrame);
    if (auto random = rootChild(BTN_RANDOM))
        randomName_ = random->subscribe(rt::MouseEvent::CLICK, this, &GameLogic::onRandomName);
    if (auto next = rootChild(BTN_GAME_START))
        nextName_ = next->subscribe(rt::MouseEvent::CLICK, this, &GameLogic::onNextName);
}

// The start button follows the text: it shows while the field holds a name and hides when the
// player empties it. Acting only on a change keeps the other frames from setting the same value
// again.
void GameLogic::onIntroFrame(rt::Event&) {
    auto field = rootText(TF_INTRO);
    auto next = rootChild(BTN_GAME_START);
    if (!field || !next)
        return;
    const bool named = !field->text().empty();
    if (next->visible() != named) {
        next->setVisible(named);
        // Once the player can go on, the random button stops calling for attention.
        if (named)
            stopRandomPulse();
    }
}

void GameLogic::stopRandomPulse() {
    if (auto random = std::dynamic_pointer_cast<CircleButton>(rootChild(BTN_RANDOM)))
        random->stop();
}

void GameLogic::onRandomName(rt::Event&) {
    if (auto field = rootText(TF_INTRO))
        field->setText(randomName());
}

void GameLogic::onNextName(rt::Event&) {
    auto field = rootText(TF_INTRO);
    // A click in the frame that emptied the field comes before the button hides: a pet is never
    // named with nothing.
    if (!field || field->text().empty())
        return;
    const std::string name = field->text();
    GameData& data = *Framework::current().data;
    data.memoryLoad().firstName = name;
    data.memorySave();
    data.custom->name = name;
    if (auto next = rootChild(BTN_GAME_START))
        next->setVisible(false);
    // onIntroFrame would show the button again on the next frame, because the field still holds
    // the name, so its listener has to go once the button is hidden.
    removeIntroEvents();
    if (auto egg = std::dynamic_pointer_cast<rt::MovieClip>(rootChild(EGG))) {
        // An egg already at this label is left alone, so its opening does not start over.
        if (egg->currentLabel() != EGG_OPEN)
            egg->gotoAndPlay(std::string_view(EGG_OPEN));
    }
}

void GameLogic::removeIntroEvents() {
    // game() calls this whether or not the naming screen was used, so without a running intro
    // there is nothing to do.
    if (!introRunning_)
        return;
    introRunning_ = false;
    introFrame_.reset();
}

} // namespace game
