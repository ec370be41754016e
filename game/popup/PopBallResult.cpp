/*
 * Shows a ball game's hit count and the day's best on one reused panel. create calls off a pending
 * leave, puts the panel on the root and refreshes it; update repeats the refresh; gameover
 * schedules the removal. The panel and that pending leave share a Holder kept in a Framework slot,
 * while the figures come from GameData and its save record and are compared with their shadow
 * values.
 */
#include "game/popup/PopBallResult.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/ShadowGuard.h"
#include "game/utils/StringUtil.h"
#include "runtime/CalendarTime.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

#include <cmath>

namespace game {

namespace {

struct Holder {
    std::shared_ptr<PopBallResult> panel;
    rt::ScheduledCall leave;
};

Holder& holder() {
    return Framework::current().slot<Holder>();
}

void setText(const rt::MovieClip& clip, const char* name, double value) {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(clip.getChildByName(name)))
        field->setText(StringUtil::numberText(value));
}

} // namespace

PopBallResult::PopBallResult() {
    // The panel lies over the play field; taps on it are hits of the ball game.
    setMouseEnabled(false);
    setMouseChildren(false);
}

PopBallResult::~PopBallResult() = default;

std::shared_ptr<PopBallResult> PopBallResult::create() {
    auto& h = holder();
    cancelLeave();
    if (!h.panel)
        h.panel = std::dynamic_pointer_cast<PopBallResult>(LinkageManager::getDisplayObject(LINKAGE));
    if (!h.panel)
        return nullptr;
    if (Framework::current().root)
        Framework::current().root->addChild(h.panel);
    h.panel->refresh();
    return h.panel;
}

void PopBallResult::update() {
    if (auto& panel = holder().panel)
        panel->refresh();
}

void PopBallResult::gameover() {
    auto& h = holder();
    if (!h.panel)
        return;
    // The scheduled call holds the panel weakly, so waiting does not extend its life; a panel that
    // has no parent by then needs no removal.
    std::weak_ptr<PopBallResult> weak = h.panel;
    h.leave = rt::Runtime::current().scheduler().schedule(LEAVE_DELAY, [weak] {
        auto panel = weak.lock();
        if (!panel)
            return;
        if (auto* parent = panel->parent())
            parent->removeChild(panel.get());
    });
}

void PopBallResult::cancelLeave() {
    holder().leave.cancel();
}

std::shared_ptr<PopBallResult> PopBallResult::instance() {
    return holder().panel;
}

std::string PopBallResult::dateText(const rt::CalendarTime& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

std::string PopBallResult::today() {
    return dateText(rt::Runtime::current().clock().localCalendar());
}

void PopBallResult::refresh() {
    if (!Framework::current().data)
        return;
    GameData& data = *Framework::current().data;
    // A count that is not a number can only come from tampering; it scores like a bad shadow.
    const bool countSound =
        std::isfinite(data.ball_count) && ShadowGuard::agrees(data.ball_count, data.ball_count_key);
    const double score = countSound ? data.ball_count : 0;
    setText(*this, TF_SCORE, score);

    SaveRecord& r = data.memoryLoad();
    const std::string date = today();
    // A new date starts from 0 with a matching shadow. This changes the record in memory; the save
    // below happens when a score beats the best.
    if (!r.best_ball_date || *r.best_ball_date != date) {
        r.best_ball_date = date;
        r.best_ball = 0;
        r.best_ball_key = ShadowGuard::shadow(0);
    }
    // NaN compares false with every score, so a NaN best could not be beaten.
    if (std::isnan(r.best_ball))
        r.best_ball = 0;
    // A record without a shadow gets one made from its current best, which also makes the
    // dereference below valid.
    if (!r.best_ball_key || *r.best_ball_key == 0)
        r.best_ball_key = ShadowGuard::shadow(r.best_ball);

    auto badge = getChildByName(MC_NEW);
    // With a best of 12 and a score of 15, an agreeing shadow lets 15 be stored with a new shadow
    // and shows the badge; a disagreeing one leaves best, shadow and badge as they are. A score
    // equal to the best takes the else branch and hides the badge.
    if (r.best_ball < score) {
        if (ShadowGuard::agrees(r.best_ball, *r.best_ball_key)) {
            r.best_ball = score;
            r.best_ball_key = ShadowGuard::shadow(score);
            r.best_ball_date = date;
            data.memorySave();
            if (badge)
                badge->setVisible(true);
        }
    } else if (badge) {
        badge->setVisible(false);
    }
    setText(*this, TF_BEST, r.best_ball);
}

} // namespace game
