/*
 * Samples the lemon count and displays the mean gain. Each frame hands the run time and the
 * current count to the sampler, and a true result makes show() rewrite the text. The sampler sits
 * in a slot of the run, so the average outlives this clip.
 */
#include "game/ui/ViewerCps.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/ui/CpsSampler.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

namespace game {

CpsSampler& ViewerCps::sampler() {
    return Framework::current().slot<CpsSampler>();
}

void ViewerCps::symbolReady() {
    stop();
    GameFont::setTextField(std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_cps")).get());
    setMouseEnabled(false);
    setMouseChildren(false);
    // Sampled on every frame, at most once a second; nothing more once it has left the stage.
    frame_ = subscribe(rt::Event::ENTER_FRAME, [this](rt::Event&) {
        if (sampler().frame(rt::Runtime::current().clock().runTime(), GoldManager::getInstance()->gold()))
            show();
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            frame_.reset();
    });
    // Shows the shared average at once instead of waiting for the next sample.
    show();
}

void ViewerCps::show() {
    auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_cps"));
    if (!field)
        return;
    const double cps = sampler().cps();
    // A rate of exactly 0 stands for no rising sample yet.
    field->setText(cps == 0 ? WAITING : Localizing::get(TEXT_KEY, StringUtil::numberShotString(cps)));
}

} // namespace game
