#pragma once

#include <memory>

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

/// The static hub: the main stage and the one instance of each manager, made once by `init`
/// at frame 2 of the main stage and kept for the whole run.
class Framework final {
public:
    Framework() = delete;

    /// The main stage, held as a plain timeline so callers reach its named instances by name.
    static inline std::shared_ptr<rt::MovieClip> root;
    static inline std::shared_ptr<GameScene> scene;
    static inline std::shared_ptr<GameLogic> logic;
    static inline std::shared_ptr<GameData> data;
    static inline std::shared_ptr<GameUI> ui;
    static inline std::shared_ptr<GameSound> sound;
    static inline std::shared_ptr<GoldTimer> goldTimer;

    static void init(const std::shared_ptr<rt::MovieClip>& mainStage);
    /// True while the app is in the foreground.
    static bool isSystemEnable();
    static bool isAndroid();
    static bool isIOS();

    static void title();
    static void title2();
    static void intro();
    static void game();
    static void ending2();

    /// Forgets the run's hub objects, for a fresh start in the same process (tests).
    static void reset();
};

} // namespace game
