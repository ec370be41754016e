#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"

#include <memory>
#include <string>

namespace game {

/// The notice that a feature is still locked ("Unlock at Level 20"). A press anywhere on the
/// window closes it. A new window per `create`; the main stage's root owns it until it closes.
class PopLock final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_lock";

    /// Opens a new notice with the refusal cue; null when the window cannot be made.
    static std::shared_ptr<PopLock> create();

    /// The escape gate as every escape control asks it: true from the player's level 20;
    /// below it the notice opens with "Unlock at Level 20" and the answer is false.
    static bool passEscapeGate();

    /// The notice's text.
    void setText(const std::string& text);
    std::string text() const;

protected:
    void symbolReady() override;

private:
    void onClick(rt::Event& e);

    rt::ListenerHandle click_;
};

} // namespace game
