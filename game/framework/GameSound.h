#pragma once

#include "runtime/Event.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Scheduler.h"
#include "runtime/audio/SoundChannel.h"

#include <memory>

namespace rt {
class MovieClip;
}

namespace game {

/// The game's sound cues: one method per cue, each playing one library sound through
/// SoundMaster with its own loop count and volume factor.
///
/// Music and long loops are held: their start plays only while nothing is held and keeps the
/// channel, their stop stops it and lets go. A stop of every sound of the platform ends the
/// held channels without letting go, so such a start waits for its stop. Short cues are
/// fire-and-forget.
///
/// While the app is in the background the master volume is 0, unless the player has muted the
/// game; a mute saved in an earlier run holds from the start of the run.
class GameSound final {
public:
    static constexpr const char* BGM = "sound_bgm";
    static constexpr const char* TITLE = "sound_bgm";
    static constexpr const char* GROW = "sound_grow";
    static constexpr const char* CHICK = "sound_chick";
    static constexpr const char* WATER = "sound_water";
    static constexpr const char* CLOSE_DOOR = "sound_closeDoor";

    /// The one instance of the run, made on the first call (after Framework::current().root and
    /// Framework::current().data); a new runtime gets a new one.
    static std::shared_ptr<GameSound> getInstance();

    /// Hooks the activation events of Framework::current().root (when set) and applies a saved mute.
    GameSound();
    ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Music and held loops.
    void bgm();
    void bgmStop();
    void title_bgm();
    void titleStop();
    void ending_bgm();
    void endingStop();
    void ending2_bgm();
    void ending2Stop();
    void fever_bgm();
    void feverStop();
    /// Keeps the can-drop loop playing while calls keep coming; it stops 1.5 s after the last.
    void candrop_loop();
    void candrop_loopStop();
    /// Starts the washing water afresh, stopping one already held.
    void water();
    void waterStop();

    // One-shot cues.
    void walzer();
    void grow();
    void chick();
    void closeDoor();
    void cashreg();
    void key();
    void cannot();
    void candrop(double f = 1);
    void snare();
    void healing();
    void bonus();
    void applause();
    void zip2();
    void lv20();
    void knock();
    /// "sound_hit" and one of the three numbered hit sounds, chosen at random.
    void hit();
    void btn1();
    void btn2();

    /// The title's hook; the title needs no cue of its own.
    void title() {}

    static constexpr std::chrono::milliseconds CANDROP_LOOP_TAIL{1500};

private:
    using Held = std::shared_ptr<rt::SoundChannel>;
    static void start(Held& held, const char* className, double loops, double factor);
    static void stop(Held& held);
    void onActivate(rt::Event& event);
    void onDeactivate(rt::Event& event);

    Held bgm_;
    Held title_;
    Held ending_;
    Held ending2_;
    Held fever_;
    Held water_;
    Held candropLoop_;
    rt::ScheduledCall candropStop_;
    rt::ListenerHandle activate_;
    rt::ListenerHandle deactivate_;
};

} // namespace game
