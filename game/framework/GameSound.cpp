/*
 * Turns named cues into SoundMaster plays. Looping music and the can-drop loop go through start()
 * and stop(), which share one holder per cue so that repeated calls do not stack, while the short
 * cues drop the returned channel at once. The instance also sets the master volume to 0 on
 * deactivation and to 1 on activation of the root, and leaves it alone when the saved option mutes
 * the game.
 */
#include "game/framework/GameSound.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/media/SoundMaster.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace game {

namespace {

/// Music loops a practically endless number of times.
constexpr double MUSIC_LOOPS = 999999;

// Read afresh on each call, so a changed option counts from the next activation event. Without
// game data the game counts as not muted.
bool muted() {
    return Framework::current().data && Framework::current().data->option_mute;
}

} // namespace

std::shared_ptr<GameSound> GameSound::getInstance() {
    // The hub's sound cues; made here when a part asks before the hub's start-up makes them.
    auto& run = Framework::current();
    if (!run.sound)
        run.sound = std::make_shared<GameSound>();
    return run.sound;
}

GameSound::GameSound() {
    // The hooks are made here and nowhere else, so a root set after construction would not be
    // followed.
    if (auto& root = Framework::current().root) {
        activate_ = root->subscribe(rt::Event::ACTIVATE, this, &GameSound::onActivate);
        deactivate_ = root->subscribe(rt::Event::DEACTIVATE, this, &GameSound::onDeactivate);
    }
    // A mute saved in an earlier run holds from the start, not only once the options window
    // has opened.
    if (muted())
        SoundMaster::setVolume(0);
}

GameSound::~GameSound() = default;

void GameSound::onActivate(rt::Event&) {
    if (!muted())
        SoundMaster::setVolume(1);
}

void GameSound::onDeactivate(rt::Event&) {
    if (!muted())
        SoundMaster::setVolume(0);
}

void GameSound::start(Held& held, const char* className, double loops, double factor) {
    // The test is on the handle, not on whether the channel still sounds. If play() gives back
    // nothing, the next call tries again.
    if (!held)
        held = SoundMaster::play(className, loops, factor);
}

void GameSound::stop(Held& held) {
    if (held)
        held->stop();
    held.reset();
}

void GameSound::bgm() {
    start(bgm_, BGM, MUSIC_LOOPS, 0.3);
}
void GameSound::bgmStop() {
    stop(bgm_);
}
// Same library sound as bgm(), louder at 0.5 against 0.3, but held separately, so bgmStop() does
// not end it.
void GameSound::title_bgm() {
    start(title_, TITLE, MUSIC_LOOPS, 0.5);
}
void GameSound::titleStop() {
    stop(title_);
}
void GameSound::ending_bgm() {
    start(ending_, "sound_ending", MUSIC_LOOPS, 1);
}
void GameSound::endingStop() {
    stop(ending_);
}
void GameSound::ending2_bgm() {
    start(ending2_, "sound_killing", MUSIC_LOOPS, 1);
}
void GameSound::ending2Stop() {
    stop(ending2_);
}
void GameSound::fever_bgm() {
    start(fever_, "sound_bgm_fever", MUSIC_LOOPS, 1);
}
void GameSound::feverStop() {
    stop(fever_);
}

void GameSound::candrop_loop() {
    // On a repeat call the loop is already held, so just the stop is scheduled anew: calls at 0 s
    // and 1 s end the loop at 2.5 s.
    start(candropLoop_, "sound_can_loop", 2147483647.0, 0.3);
    candropStop_ =
        rt::Runtime::current().scheduler().schedule(CANDROP_LOOP_TAIL, [this] { candrop_loopStop(); });
}

void GameSound::candrop_loopStop() {
    // A stop made by hand must also drop the pending one, or it would cut short a loop started
    // soon afterwards.
    candropStop_.cancel();
    stop(candropLoop_);
}

void GameSound::water() {
    // A second start would otherwise leave the first loop playing with nothing left to stop it.
    if (water_)
        water_->stop();
    water_ = SoundMaster::play(WATER, 99999, 2);
}

void GameSound::waterStop() {
    if (water_)
        water_->stop();
}

void GameSound::walzer() {
    SoundMaster::play("sound_walzer", 0, 2);
}
void GameSound::grow() {
    SoundMaster::play(GROW, 0, 1);
}
void GameSound::chick() {
    SoundMaster::play(CHICK, 1, 2);
}
void GameSound::closeDoor() {
    SoundMaster::play(CLOSE_DOOR, 1, 1.5);
}
void GameSound::cashreg() {
    SoundMaster::play("sound_cashreg", 0, 1);
}
void GameSound::key() {
    SoundMaster::play("sound_key", 0, 2);
}
void GameSound::cannot() {
    SoundMaster::play("sound_cannot", 0, 1);
}
void GameSound::candrop(double f) {
    // The argument scales the base factor of 0.3: f = 2 plays at 0.6.
    SoundMaster::play("sound_can", 0, 0.3 * f);
}
void GameSound::snare() {
    SoundMaster::play("sound_snare", 0, 1);
}
void GameSound::healing() {
    SoundMaster::play("sound_healing", 0, 1);
}
void GameSound::bonus() {
    SoundMaster::play("sound_bonus", 0, 3);
}
void GameSound::applause() {
    SoundMaster::play("sound_applause", 0, 1);
}
void GameSound::zip2() {
    SoundMaster::play("sound_zip2", 0, 1);
}
void GameSound::lv20() {
    SoundMaster::play("sound_lv20", 0, 1);
}
void GameSound::knock() {
    SoundMaster::play("sound_knock", 0, 2);
}
void GameSound::btn1() {
    SoundMaster::play("sound_btn1", 0, 0.66);
}
void GameSound::btn2() {
    SoundMaster::play("sound_btn2", 0, 0.66);
}

void GameSound::hit() {
    SoundMaster::play("sound_hit", 0, 0.3);
    // The draw is 0, 1 or 2, so the name ends in 1, 2 or 3; this sound plays together with the
    // plain one above.
    const auto which = 1 + rt::Runtime::current().random().below(3);
    SoundMaster::play("sound_hit" + std::to_string(which), 0, 0.3);
}

} // namespace game
