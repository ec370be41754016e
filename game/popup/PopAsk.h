#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace game {

/// A yes/no question with the caller's text. Yes sends rt::Event::COMPLETE, no sends
/// rt::Event::CANCEL, each before the window closes; the back key closes it with neither. The
/// buttons wait ANSWER_DELAY before they take a press, so a tap meant for the screen beneath
/// cannot answer it, and the window keeps itself on top of whatever opens after it.
///
/// A new window per `create`; the main stage's root owns it until it closes.
class PopAsk : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_ask";
    static constexpr std::chrono::milliseconds ANSWER_DELAY{500};

    static std::shared_ptr<PopAsk> create();

    /// The question's text, made smaller where a language needs more room than the box has.
    void msg(const std::string& text);
    /// For analytics: the answer is logged as "PopAsk-<need>-yes|no" when set and not 0.
    std::optional<double> need;

protected:
    void symbolReady() override;
    virtual void onYes(rt::Event& e);
    virtual void onNo(rt::Event& e);
    /// Records the yes, sends COMPLETE and closes.
    void answerYes();
    void answerNo();

private:
    void onFrame(rt::Event& e);
    void onRemoved(rt::Event& e);
    void setButtonsLive(bool live);

    bool yes_ = false;
    rt::ScheduledCall answerDelay_;
    rt::ListenerHandle yesClick_;
    rt::ListenerHandle noClick_;
    rt::ListenerHandle frame_;
    rt::ListenerHandle removed_;
};

} // namespace game
