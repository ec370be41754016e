#pragma once

namespace game {

/// Korea mode, in which the game offers no store purchase at all: the device's language is
/// Korean, or the store priced a product in Korean won. Once set by the store it holds for the
/// run; the language is asked afresh at every `isKorea()`.
class KoreaOffManager final {
public:
    KoreaOffManager() = delete;

    static void setKorea() { state().isKorea_ = true; }
    static bool isKorea();

    /// Forgets the store's word (tests, a fresh start in the same process).
    static void reset() { state().isKorea_ = false; }

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        bool isKorea_ = false;
    };
    static State& state();
};

} // namespace game
