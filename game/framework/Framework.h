#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace rt {
class MovieClip;
}

namespace game {

class GameScene;
class GameLogic;
class GameData;
class GameUI;
class GameSound;
class GoldTimer;
class PlayControl;
class HudControl;

/// One run of the game: the hub that every part reaches, and the owner of everything the run
/// makes. `GameHost` makes one before the main stage and destroys it with itself; a test makes
/// its own. Making a Framework installs it as the current run, destroying it puts the previous
/// one back.
///
/// The hub's objects (`root`, `scene`, `logic`, `data`, `ui`, `sound`, `goldTimer`) are made by
/// `GameFlow::init` at frame 2 in a fixed order. Classes with a static interface keep their
/// run state in the run's slots (`slot<T>()`), each made on first use, or in that fixed order
/// by `GameFlow::init`. Ending the run destroys the display tree (`root`), the hub's objects in
/// the reverse of their making, then the slots newest first, so nothing of a run is left for
/// the next.
///
/// This header includes no game header: any game file may include it, and it ties no knot.
class Framework final {
public:
    Framework();
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    /// The run now going on; a call outside any run is a programming error and aborts.
    static Framework& current();
    static Framework* tryCurrent();

    /// The main stage, held as a plain timeline so callers reach its named instances by name.
    std::shared_ptr<rt::MovieClip> root;
    std::shared_ptr<GameScene> scene;
    std::shared_ptr<GameLogic> logic;
    std::shared_ptr<GameData> data;
    std::shared_ptr<GameUI> ui;
    std::shared_ptr<GameSound> sound;
    std::shared_ptr<GoldTimer> goldTimer;

    /// The play logic and the HUD controller as the screens may use them (null while there is
    /// none). Each installs itself when made and leaves when it goes.
    PlayControl* play() const { return play_; }
    HudControl* hud() const { return hud_; }
    void install(PlayControl* control) { play_ = control; }
    void install(HudControl* control) { hud_ = control; }
    void uninstall(const PlayControl* control) {
        if (play_ == control)
            play_ = nullptr;
    }
    void uninstall(const HudControl* control) {
        if (hud_ == control)
            hud_ = nullptr;
    }

    /// True while the app is in the foreground.
    bool isSystemEnable() const { return systemEnabled_; }
    void setSystemEnable(bool enabled) { systemEnabled_ = enabled; }
    static bool isAndroid();
    static bool isIOS();

    /// The run's one T (default-constructed on first use), kept until the run ends.
    template <class T> T& slot() { return *shared<T>(); }
    template <class T> std::shared_ptr<T> shared() {
        const std::type_index type(typeid(T));
        for (const auto& s : slots_) {
            if (s.type == type)
                return std::static_pointer_cast<T>(s.object);
        }
        auto made = std::make_shared<T>();
        slots_.push_back({type, made});
        return made;
    }
    /// Whether the run has made its T yet.
    template <class T> bool has() const {
        for (const auto& s : slots_) {
            if (s.type == std::type_index(typeid(T)))
                return true;
        }
        return false;
    }

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> object;
    };

    std::vector<Slot> slots_;
    PlayControl* play_ = nullptr;
    HudControl* hud_ = nullptr;
    bool systemEnabled_ = true;
    Framework* previous_ = nullptr;
};

} // namespace game
