/*
 * Gathers the state of the running game into one JSON object by reading the run's services in
 * turn. Most sections sit behind a test for their source, so a key can be absent early in a run,
 * while the lists of windows, lemons and popups are written even when empty. Framework::current()
 * is used without a test, so a run must be current when this is called.
 */
#include "game/debug/StateReport.h"

#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/TutoriHand.h"
#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/gpu/GpuMain.h"
#include "game/media/SoundMaster.h"
#include "game/popup/PopFever.h"
#include "game/popup/Popup.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/net/RecordingUrlOpener.h"

namespace game {

nlohmann::json StateReport::snapshot() {
    nlohmann::json state = nlohmann::json::object();
    if (auto root = Framework::current().root) {
        state["frame"] = root->currentFrame();
        state["label"] = root->currentLabel();
        state["timelineScene"] = root->currentScene().name;
        // The root may exist without being on a stage, and then the frame rate is left out.
        if (auto* stage = root->stage())
            state["frameRate"] = stage->frameRate();
    }
    state["active"] = Framework::current().isSystemEnable();
    if (Framework::current().scene)
        state["scene"] = Framework::current().scene->scene;
    if (Framework::current().logic)
        state["playState"] = std::string(toString(Framework::current().logic->state()));
    // The currencies, the save record and the upgrade levels are read only once the game data
    // exists.
    if (Framework::current().data) {
        auto gm = GoldManager::getInstance();
        state["gold"] = gm->gold();
        state["key"] = gm->key();
        state["gem"] = gm->gem();
        state["hunger"] = Framework::current().data->hunger;
        state["clean"] = Framework::current().data->clean;
        state["record"] = Framework::current().data->memoryLoad().toJson();
        state["upgrades"] = UpgradeManager::levelsJson();
        const CustomData& looks = *Framework::current().data->custom;
        // Holds the four drawn parts; the premium mark and the name are not among them.
        state["looks"] = {
            {"head", looks.head()}, {"eye", looks.eye()}, {"body", looks.body()}, {"etc", looks.etc()}};
    }
    state["language"] = Localizing::getMode();
    state["volume"] = SoundMaster::volume();
    // The casts below succeed only for the recording implementations, so with any other sound
    // system or page opener the keys "sounding" and "opened" do not appear.
    if (auto* runtime = rt::Runtime::tryCurrent()) {
        // What the recording stand-ins of a headless run heard: the sounds and the pages opened.
        if (auto* sound = dynamic_cast<rt::RecordingSoundSystem*>(&runtime->sound())) {
            nlohmann::json sounding = nlohmann::json::array();
            for (const auto& [name, volume] : sound->playingVolumes())
                sounding.push_back({{"name", name}, {"volume", volume}});
            state["sounding"] = sounding;
        }
        if (auto* opener = dynamic_cast<rt::RecordingUrlOpener*>(&runtime->urlOpener()))
            state["opened"] = opener->opened();
    }
    // Ask has() first: getInstance makes the hands at its first call in a run, so calling it
    // straight away would let a mere report create them.
    if (Framework::current().has<TutoriHand>()) {
        const auto hands = TutoriHand::getInstance();
        state["tutori"] = {{"state", hands->state()},
                           {"hint", hands->mainHint() != nullptr},
                           {"cover", hands->coverHint() != nullptr},
                           {"shop", hands->shopHint() != nullptr}};
    }
    // What lies over the play field: the windows by asset name, and the falling lemons in
    // design units, so that a script can find them and tap them.
    nlohmann::json windows = nlohmann::json::array();
    if (auto root = Framework::current().root) {
        // Looks at direct children of the root only, and picks them by name prefix. This shows
        // what is on the display list, whereas "popups" below comes from the popup stack, so the
        // two lists need not agree.
        for (int i = 0; i < root->numChildren(); ++i) {
            const auto child = root->getChildAt(i);
            if (child->name().starts_with("Res_pop"))
                windows.push_back(child->name());
        }
    }
    state["windows"] = windows;
    nlohmann::json lemons = nlohmann::json::array();
    if (auto gpu = GpuMain::getInst(); gpu && gpu->nativeStage) {
        for (int i = 0; i < gpu->nativeStage->numChildren(); ++i) {
            const auto child = gpu->nativeStage->getChildAt(i);
            // The native stage can hold other children too, so the type picks out the lemons. Each
            // entry is an [x, y] pair relative to that stage.
            if (dynamic_cast<const FeverRain*>(child.get()))
                lemons.push_back({child->x(), child->y()});
        }
    }
    state["lemons"] = lemons;
    state["feverNow"] = PopFever::isFeverNow();
    nlohmann::json popups = nlohmann::json::array();
    for (const Popup* popup : Popup::ar_pop())
        popups.push_back(popup->linkage());
    state["popups"] = std::move(popups);
    return state;
}

} // namespace game
