/*
 * Writes the amounts of three upgrade families into named text fields of the run's root clip. A
 * CHANGE_INCOME event leads to one full pass over the three, and each pass looks its fields up by
 * name again, so no field pointer is kept between passes. The constructor only subscribes; the
 * texts are first written by the first event or by a direct `update()`.
 */
#include "game/ui/IncomeTexts.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "game/utils/TextFit.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace game {

namespace {

/// Shows an income text with its amount, or hides it while its family has no first level.
void showIncome(const char* name, bool owned, const char* key, double amount) {
    auto field = std::dynamic_pointer_cast<rt::TextField>(Framework::current().root->getChildByName(name));
    if (!field)
        return;
    // Set before the early return, so a family back at level 0 has its text hidden again.
    field->setVisible(owned);
    if (!owned)
        return;
    GameFont::setTextField(field.get());
    // "+0.20 Doraz/Click" and its longer translations must fit the HUD box whole.
    TextFit::setText(*field, Localizing::get(key, StringUtil::numberShotString(amount)));
}

} // namespace

IncomeTexts::IncomeTexts()
    : incomeChange_(UpgradeManager::dispatcher()->subscribe(UpgradeManager::CHANGE_INCOME, this,
                                                            &IncomeTexts::onIncomeChange)) {}

void IncomeTexts::onIncomeChange(rt::Event&) {
    update();
}

void IncomeTexts::update() {
    auto& run = Framework::current();
    // Missing save data counts as stage 0, which ends the pass before a field is touched.
    const int stage = run.data ? run.data->memoryLoad().isClear : 0;
    if (stage == 0 || !run.root)
        return;
    using UM = UpgradeManager;
    const auto& levels = UM::data();
    showIncome("tf_sec_value", levels.level(UM::TYPE_SEC1) != 0, "SlotShop-sec",
               UM::getTotalValue(UM::TYPE_SEC1));
    showIncome("tf_ball_value", levels.level(UM::TYPE_BALL1) != 0, "SlotShop-ball",
               UM::getTotalValue(UM::TYPE_BALL1));
    // Unlike the two above, this amount comes from getCanValue(), not from getTotalValue().
    showIncome("tf_quality_value", levels.level(UM::TYPE_QUALITY1) != 0, "SlotShop-q", UM::getCanValue());
}

} // namespace game
