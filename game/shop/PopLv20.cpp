#include "game/shop/PopLv20.h"

#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/popup/OpenWindow.h"
#include "game/popup/PopParticle.h"
#include "game/shop/Lv20CountUp.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/Clock.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <string>

namespace game {

std::shared_ptr<PopLv20> PopLv20::create(std::uint32_t type) {
    FirebaseManager::logEvent(FirebaseManager::POP_LV20);
    auto window = openWindow<PopLv20>(LINKAGE);
    if (!window)
        return nullptr;
    window->init(type);
    return window;
}

void PopLv20::symbolReady() {
    stop();
    made_ = rt::Runtime::current().clock().runTime();
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*this, "mc.tf_value")))
        GameFont::setTextField(field.get());
    // Its clean-up is armed at once, so a back key in the first second leaves nothing behind;
    // taps are heard only from then on.
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopLv20::onRemoved);
    listen_ = rt::Runtime::current().scheduler().schedule(DEAF, [this] { listenLater(); });
    auto* data = Framework::current().data.get();
    if (data && data->isEnable(MarkFlag::FIRST_LV20)) {
        data->saveEnable(MarkFlag::FIRST_LV20);
        FirebaseManager::logEvent(FirebaseManager::FIRST_LV20);
    }
}

void PopLv20::listenLater() {
    if (stage())
        click_ = subscribe(rt::MouseEvent::CLICK, this, &PopLv20::onClick);
}

void PopLv20::init(std::uint32_t type) {
    using UM = UpgradeManager;
    const auto lv = static_cast<std::uint32_t>(UM::getLevel(type));
    const auto claimed = std::max(0, UM::getLv20(type));
    const double value = UM::getValue(type, lv);
    if (auto img = std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*this, "mc.img")))
        img->gotoAndStop(static_cast<int>(type) + 1);
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*this, "mc.tf_level")))
        field->setText("Level " + std::to_string(claimed * static_cast<int>(UM::SETTING_LV20)));
    if (auto badge = std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*this, "mc.mc_lv20")))
        badge->gotoAndStop(std::min(claimed + 1, badge->totalFrames()));
    auto& run = Framework::current();
    run.sound->healing();
    run.sound->applause();
    if (run.root)
        run.root->addChild(std::make_shared<PopParticle>());
    Lv20CountUp::start(std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*this, "mc.tf_value")), type,
                       value / 2, value);
}

void PopLv20::onClick(rt::Event&) {
    if (rt::Runtime::current().clock().runTime() - made_ > DEAF)
        remove();
}

void PopLv20::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    listen_.cancel();
    click_.reset();
    auto done = std::move(removed_);
}

} // namespace game
