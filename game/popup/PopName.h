#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"

#include <memory>

namespace game {

/// Renames the pet during play. The field starts with the pet's name and keeps the naming
/// screen's rules (PetName); done with an empty name keeps the window open, done with a new
/// name writes it to the save, the pet's looks and the game screen's name field, and close
/// changes nothing. A new window per `create`; the main stage's root owns it until it closes.
class PopName final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_name";

    static std::shared_ptr<PopName> create();

protected:
    void symbolReady() override;

private:
    void onDone(rt::Event& e);
    void onClose(rt::Event& e);
    void onTyped(rt::Event& e);

    rt::ListenerHandle done_;
    rt::ListenerHandle close_;
    rt::ListenerHandle typed_;
};

} // namespace game
