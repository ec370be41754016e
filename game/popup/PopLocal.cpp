/*
 * Turns a press on a language button into a switch of the whole game. symbolReady gives each
 * button it finds a listener carrying its own code, and choose does the rest: set the language,
 * store it, tell the opener, close, then drop the running game and go to the title.
 */
#include "game/popup/PopLocal.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/PlayControl.h"
#include "game/popup/OpenWindow.h"
#include "game/utils/Localizing.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"

namespace game {

const std::array<std::pair<const char*, const char*>, 12>& PopLocal::BUTTONS() {
    static constexpr std::array<std::pair<const char*, const char*>, 12> buttons{{
        {"btn_en", Localizing::EN},
        {"btn_es", Localizing::ES},
        {"btn_pt", Localizing::PT},
        {"btn_ko", Localizing::KO},
        {"btn_ja", Localizing::JA},
        {"btn_cn", Localizing::CN},
        {"btn_fr", Localizing::FR},
        {"btn_ru", Localizing::RU},
        {"btn_th", Localizing::TH},
        {"btn_pl", Localizing::PL},
        {"btn_id", Localizing::ID},
        {"btn_gr", Localizing::GR},
    }};
    return buttons;
}

std::shared_ptr<PopLocal> PopLocal::create() {
    return openWindow<PopLocal>(LINKAGE, LINKAGE);
}

void PopLocal::symbolReady() {
    stop();
    std::weak_ptr<PopLocal> weak = std::static_pointer_cast<PopLocal>(shared_from_this());
    // A button absent from the artwork is skipped. Each listener owns a string copy of its code
    // and holds the window weakly, so the window is not kept alive by its own children.
    for (const auto& [name, code] : BUTTONS())
        if (auto button = getChildByName(name))
            button->addEventListener(rt::MouseEvent::CLICK, [weak, code = std::string(code)](rt::Event&) {
                if (auto self = weak.lock())
                    self->choose(code);
            });
    if (auto close = getChildByName("btn_close"))
        close->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->remove();
        });
}

void PopLocal::choose(const std::string& code) {
    // Keep this window alive through its own removal and the teardown that follows.
    auto self = std::static_pointer_cast<PopLocal>(shared_from_this());
    Localizing::setMode(code);
    // Without game data the language still changes, but the choice is not stored.
    if (Framework::current().data) {
        Framework::current().data->memoryLoad().option_localizing = code;
        Framework::current().data->memorySave();
    }
    // Close must go out before the removal. The options window drops its close listener and shows
    // itself again as soon as this window leaves the stage, so a later event would not reach it
    // and it would stay open.
    rt::Event closed(rt::Event::CLOSE);
    dispatchEvent(closed);
    remove();
    if (Framework::current().play())
        Framework::current().play()->removeGame();
    if (Framework::current().scene)
        Framework::current().scene->goTitle();
    if (Framework::current().sound)
        Framework::current().sound->bgmStop();
}

} // namespace game
