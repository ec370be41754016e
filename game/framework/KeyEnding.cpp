/*
 * Runs the escape ending as a chain in which each step arms the next, either after a delay held in
 * `step_` or when the pet reports COMPLETE through `pet_`. Field, pet and door are looked up
 * afresh at each step instead of being kept. The chain ends in a dark clip, whose completion pays
 * the escape and whose tap leaves for the next scene. Payment is static and needs no running
 * sequence, so start-up can settle an escape left pending in the save by the same route.
 */
#include "game/framework/KeyEnding.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/PetEvent.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/GameUI.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/KeyGpu.h"
#include "game/gpu/PetGpu.h"
#include "game/popup/PopParticle.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuClip.h"

#include <chrono>

namespace game {

using std::chrono::milliseconds;

namespace {
constexpr milliseconds KEY_SHOWS{1000};
constexpr milliseconds TO_KEY{1500};
constexpr milliseconds TO_DOOR{1000};
constexpr milliseconds DOOR_OPENS{1000};
constexpr milliseconds DOOR_OPEN{500};
constexpr milliseconds HAPPY{500};
// Frames of the clip inside the pet, chosen by `setPetHolding`: 2 with the key, 1 without it.
constexpr int PET_HOLDS_KEY = 2;
constexpr int PET_EMPTY_HANDED = 1;
constexpr int DOOR_OPENING = 2;
constexpr const char* PARKED[] = {"tf_gold",      "tf_gold_short", "tf_gold_sub",
                                  "tf_sec_value", "icon_gold",     "viewBG"};
// Far beyond the 640-wide design area, so a parked part is out of sight while its position can
// still be read.
constexpr double PARKED_X = 9999;
constexpr const char* UI_LEFT = "ui_left";
constexpr const char* BTN_KEY = "btns.btn_key";
constexpr const char* BTN_KEY_COUNT = "btns.btn_key.viewKey.tf_key";

std::shared_ptr<PetGpu> pet() {
    auto& run = Framework::current();
    return run.logic ? run.logic->pet : nullptr;
}
} // namespace

std::shared_ptr<rt::gpu::GpuClip> KeyEnding::area() const {
    auto& run = Framework::current();
    return run.logic && run.logic->res ? run.logic->res->area() : nullptr;
}

std::shared_ptr<rt::gpu::GpuClip> KeyEnding::keyClip() const {
    auto field = area();
    return field ? std::dynamic_pointer_cast<rt::gpu::GpuClip>(field->getChildByName(FieldGpu::KEY_ANI))
                 : nullptr;
}

// Descends from the field through map and door to the door's animation, giving null at the first
// link that is absent or is not a clip.
std::shared_ptr<rt::gpu::GpuClip> KeyEnding::doorAnimation() const {
    auto field = area();
    if (!field)
        return nullptr;
    auto map = std::dynamic_pointer_cast<rt::gpu::GpuClip>(field->getChildByName(FieldGpu::MAP));
    auto door =
        map ? std::dynamic_pointer_cast<rt::gpu::GpuClip>(map->getChildByName(FieldGpu::DOOR)) : nullptr;
    return door ? std::dynamic_pointer_cast<rt::gpu::GpuClip>(door->getChildByName(FieldGpu::DOOR_ANI))
                : nullptr;
}

void KeyEnding::setPetHolding(bool holding) {
    auto actor = pet();
    if (!actor || !actor->mc)
        return;
    if (auto inner = std::dynamic_pointer_cast<rt::gpu::GpuClip>(actor->mc->getChildByName(PetGpu::AREA)))
        inner->gotoAndStop(holding ? PET_HOLDS_KEY : PET_EMPTY_HANDED);
}

void KeyEnding::start() {
    auto& run = Framework::current();
    key_ = std::make_shared<KeyGpu>();
    key_->dy = 0;
    // The falling key starts at the lower edge of the key clip: with the clip at y 100 and 40
    // high, it starts at y 140.
    if (auto hook = keyClip()) {
        key_->setX(hook->x());
        key_->setY(hook->y() + hook->height());
    }
    // Added hidden, so `showKey` only has to swap the key clip for this one before the fall
    // begins.
    key_->setVisible(false);
    if (auto field = area())
        field->addChild(key_);
    auto sound = GameSound::getInstance();
    sound->bgmStop();

    if (auto hook = keyClip())
        hook->setVisible(true);
    // The parked counter tells the prompt check and the tutorial hands that the ending runs.
    for (const char* name : PARKED) {
        if (auto part = run.root->getChildByName(name))
            part->setX(PARKED_X);
    }
    if (auto left = run.root->getChildByName(UI_LEFT))
        left->setVisible(false);
    sound->healing();
    sound->applause();
    run.root->addChild(std::make_shared<PopParticle>());
    step_ = rt::Runtime::current().scheduler().schedule(KEY_SHOWS, [this] { showKey(); });
}

void KeyEnding::showKey() {
    if (auto hook = keyClip())
        hook->setVisible(false);
    key_->setVisible(true);
    // Set before `startDrop`, so the landing cannot be missed. The pet sets off 1.5 s after the
    // key lands.
    key_->onKeyDrop = [this] {
        step_ = rt::Runtime::current().scheduler().schedule(TO_KEY, [this] { onKeyLanded(); });
    };
    key_->startDrop();
}

void KeyEnding::onKeyLanded() {
    auto actor = pet();
    if (!actor)
        return;
    // Subscribed before the walk begins, so even an immediate arrival is heard.
    pet_ = actor->subscribe(PetGpu::COMPLETE, this, &KeyEnding::onAtKey);
    actor->setTarget(key_->x());
    actor->setState(PetEvent::WALK);
}

void KeyEnding::onAtKey(rt::Event&) {
    // The pet reports the end of a walk and of its cheer with the same event. Dropping the
    // listener first keeps a later COMPLETE from running this step again.
    pet_.reset();
    key_->removeFromParent(true);
    setPetHolding(true);
    auto& run = Framework::current();
    // Up to the first escape, the key button is popped in and its count set to "1". This is
    // display only: the keys themselves are added in `pay`, once the dark clip has finished.
    if (run.data->memoryLoad().isClear <= ClearStage::FIRST_ESCAPE) {
        if (auto button = rt::findByPath(*run.root, BTN_KEY))
            run.ui->effect(button);
        if (auto* count = dynamic_cast<rt::TextField*>(rt::findByPath(*run.root, BTN_KEY_COUNT).get()))
            count->setText("1");
    }
    step_ = rt::Runtime::current().scheduler().schedule(TO_DOOR, [this] {
        auto actor = pet();
        if (!actor)
            return;
        pet_ = actor->subscribe(PetGpu::COMPLETE, this, &KeyEnding::onAtDoor);
        actor->setTarget(KEY_WALK_TO_DOOR);
        actor->setState(PetEvent::WALK);
    });
}

void KeyEnding::onAtDoor(rt::Event&) {
    pet_.reset();
    // The pet cheers 2 s after reaching the door: 1000 ms until the door plays, 500 ms until it is
    // held on frame 2 and the key leaves the pet's hand, then 500 ms more.
    step_ = rt::Runtime::current().scheduler().schedule(DOOR_OPENS, [this] {
        if (auto door = doorAnimation())
            door->gotoAndPlay(DOOR_OPENING);
        GameSound::getInstance()->closeDoor();
        step_ = rt::Runtime::current().scheduler().schedule(DOOR_OPEN, [this] {
            setPetHolding(false);
            if (auto door = doorAnimation())
                door->gotoAndStop(DOOR_OPENING);
            step_ = rt::Runtime::current().scheduler().schedule(HAPPY, [this] {
                auto actor = pet();
                if (!actor)
                    return;
                pet_ = actor->subscribe(PetGpu::COMPLETE, this, &KeyEnding::onHappyEnd);
                actor->setState(PetEvent::HAPPY);
            });
        });
    });
}

void KeyEnding::onHappyEnd(rt::Event&) {
    pet_.reset();
    auto actor = pet();
    auto field = area();
    if (!actor)
        return;
    // The mask goes on before the last walk, from 710 to 800, so the pet is drawn only where the
    // mask allows as it leaves.
    if (actor->mc && field) {
        if (auto mask = field->getChildByName(FieldGpu::ENDING_MASK))
            actor->mc->setMask(mask);
    }
    pet_ = actor->subscribe(PetGpu::COMPLETE, this, &KeyEnding::onOut);
    actor->setTarget(KEY_WALK_OUT);
    actor->setState(PetEvent::WALK);
}

void KeyEnding::onOut(rt::Event&) {
    pet_.reset();
    if (auto actor = pet())
        actor->stop();
    auto& run = Framework::current();
    dark_ = LinkageManager::getClip(DARK);
    if (!dark_)
        return;
    run.root->addChild(dark_);
    // Both listeners go on together, so a tap can come before the payment. `onDarkClick` ignores
    // it and stays subscribed, and a tap after the payment still works.
    darkComplete_ = dark_->subscribe(rt::Event::COMPLETE, this, &KeyEnding::onDarkComplete);
    darkClick_ = dark_->subscribe(rt::MouseEvent::CLICK, this, &KeyEnding::onDarkClick);
}

void KeyEnding::pay(bool userEscape) {
    auto& data = *Framework::current().data;
    // Cleared before the reward, so that the first write to carry the reward also carries the
    // cleared marker. In the other order, an app that ended between two writes would pay the same
    // escape again at the next start.
    data.setPendingEscape(GameData::PendingEscape::None, false);
    if (userEscape) {
        // The reset writes the record and the levels itself, the cleared marker with them.
        UpgradeManager::escape();
    } else {
        GoldManager::getInstance()->addKey(FIRST_ESCAPE_KEYS);
    }
    data.flushPending();
}

void KeyEnding::settlePending() {
    auto& data = *Framework::current().data;
    switch (data.pendingEscape()) {
    case GameData::PendingEscape::None:
        return;
    case GameData::PendingEscape::First:
        pay(false);
        break;
    case GameData::PendingEscape::Shop:
        pay(true);
        break;
    case GameData::PendingEscape::ShopDoubled:
        // Must be set before `pay`, which runs the escape reset at once.
        data.isDoubleEscape = true;
        pay(true);
        break;
    }
    // The same write that the tap on the dark clip makes, so an escape settled at start-up leaves
    // the key tutorial's mark as a watched ending does.
    data.saveEnable(MarkFlag::KEY_TUTORIAL, false);
}

void KeyEnding::onDarkComplete(rt::Event&) {
    darkComplete_.reset();
    auto& data = *Framework::current().data;
    // Read and lowered before paying, so a key-shop escape is counted for this ending and does not
    // carry over to the next one.
    const bool user = data.isUserEscape;
    data.isUserEscape = false;
    pay(user);
    paid_ = true;
}

void KeyEnding::onDarkClick(rt::Event&) {
    if (!paid_)
        return;
    darkClick_.reset();
    auto& run = Framework::current();
    run.data->saveEnable(MarkFlag::KEY_TUTORIAL, false);
    if (dark_ && dark_->parent())
        dark_->parent()->removeChild(dark_.get());
    dark_.reset();
    // The play logic drops this sequence with its game; nothing here may run after it.
    auto scene = run.scene;
    run.logic->removeGame();
    // Called through the local copy, since this object may already be gone.
    scene->goEnding2();
}

} // namespace game
