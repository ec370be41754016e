// Writes the game's sounds as WAV files (22,050 Hz, 16-bit, mono) into the folder given on the
// command line. Everything is synthesised from a fixed seed, so every build makes the same
// files. The music and the loops wrap their note tails around to the start, so they loop
// without a seam.
//
//     soundsynth <folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Samples per second. Seconds turn into sample positions through this one value, and the WAV
// header states it too, so changing it keeps pitch and tempo.
constexpr int RATE = 22050;
constexpr double TAU = 2 * std::numbers::pi;

/// A small deterministic noise source (so the files never change between builds).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        // Unsigned arithmetic wraps at 32 bits, which is well defined and gives the same sequence
        // on every platform.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The remaining 24
        // bits divided by 2^24 give 0 up to but not including 1, which is then stretched to -1 up
        // to but not including 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

double oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(TAU * p);
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square:
        return p < 0.5 ? 0.6 : -0.6;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

/// Attack, decay to a sustain level, release at the end of the note.
struct Envelope {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    // `length` is when the note is let go, and the release then scales whatever level the first
    // stages give at that time. With the defaults and a length of 0.5, t = 0.05 gives 1 - 0.3 *
    // 0.04 / 0.1 = 0.88 and t = 0.55 gives 0.7 * 0.5 = 0.35. A zero attack or decay is skipped by
    // its comparison, so neither divides by zero.
    double at(double t, double length) const {
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1 - (1 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        if (t > length)
            level *= std::max(0.0, 1 - (t - length) / release);
        return level;
    }
    // The release comes after the note's length, so a mix has to run this long or the tail is cut
    // off.
    double span(double length) const { return length + release; }
};

double noteFrequency(int midi) {
    // Note 69 is 440 Hz and each 12 steps double it: 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

/// A mono sample buffer that notes are mixed into. A looping buffer wraps what runs past its
/// end back to its start.
class Track {
public:
    // The length is fixed here and the buffer starts silent. Mixing never makes it longer.
    Track(double seconds, bool loops) : samples_(static_cast<std::size_t>(seconds * RATE)), loops_(loops) {}

    /// Mixes a generator in from `start` for `span` seconds.
    void mix(double start, double span, const std::function<double(double t)>& generator) {
        const auto first = static_cast<long>(start * RATE);
        const auto count = static_cast<long>(span * RATE);
        const auto size = static_cast<long>(samples_.size());
        for (long i = 0; i < count; ++i) {
            long index = first + i;
            // In the 8-second tune, a pluck at 7.75 s lasting 0.45 s has its last 0.2 s added to
            // the beginning. A one-shot drops that part instead.
            if (loops_)
                index %= size;
            else if (index >= size)
                break;
            // Adds to what is there, so sounds overlap freely and the sum may pass 1 until
            // normalise() scales it.
            samples_[static_cast<std::size_t>(index)] += generator(static_cast<double>(i) / RATE);
        }
    }

    void note(double start, double length, int midi, double amp, Wave wave, Envelope env = {}) {
        const double freq = noteFrequency(midi);
        mix(start, env.span(length),
            [=](double t) { return amp * env.at(t, length) * oscillator(wave, freq * t); });
    }

    /// A soft bell: two inharmonic sine partials that die away.
    void bell(double start, int midi, double amp, double decay = 0.8) {
        const double freq = noteFrequency(midi);
        // Four decay times bring the envelope down to e^-4, about 2%, where stopping is barely
        // heard. The 3 ms ramp keeps the start from clicking.
        mix(start, decay * 4, [=](double t) {
            const double env = std::exp(-t / decay) * std::min(1.0, t / 0.003);
            return amp * env *
                   (std::sin(TAU * freq * t) + 0.35 * std::sin(TAU * freq * 2.76 * t) * std::exp(-t / 0.15));
        });
    }

    /// A pluck: a bright attack that mellows quickly.
    void pluck(double start, double length, int midi, double amp) {
        const double freq = noteFrequency(midi);
        mix(start, length + 0.3, [=](double t) {
            // Longer notes also ring longer: a length of 0.15 s gives a time constant of 0.25 +
            // 0.06 = 0.31 s. The second and third harmonics fade within 80 and 40 ms constants,
            // which leaves the plain sine.
            const double env = std::exp(-t / (0.25 + length * 0.4)) * std::min(1.0, t / 0.004);
            return amp * env *
                   (std::sin(TAU * freq * t) + 0.5 * std::exp(-t / 0.08) * std::sin(TAU * 2 * freq * t) +
                    0.2 * std::exp(-t / 0.04) * std::sin(TAU * 3 * freq * t));
        });
    }

    /// A frequency sweep from `from` to `to` Hz (exponential), with its own envelope.
    void sweep(double start, double length, double from, double to, double amp, Wave wave,
               Envelope env = {}) {
        // The phase is summed sample by sample because the pitch changes; multiplying the current
        // frequency by t would bend the pitch wrongly. The lambda is mutable so that its own copy
        // keeps the sum between calls.
        double phase = 0;
        const double ratio = to / from;
        mix(start, env.span(length), [=](double t) mutable {
            // Equal times give equal ratios: halfway from 400 to 1200 Hz the pitch is about 693
            // Hz, not 800. Capping t at `length` holds the final pitch through the release.
            const double freq = from * std::pow(ratio, std::min(t, length) / length);
            phase += freq / RATE;
            return amp * env.at(t, length) * oscillator(wave, phase);
        });
    }

    /// Filtered noise: `brightness` 0..1 is a one-pole low-pass coefficient.
    void noise(double start, double length, double amp, double brightness, std::uint32_t seed,
               Envelope env = {}) {
        Noise source(seed);
        double low = 0;
        mix(start, env.span(length), [=](double t) mutable {
            // Each sample moves `low` part of the way to the new noise value. At 1 the noise
            // passes unchanged, and smaller values follow more slowly and sound duller. The seed
            // fixes the noise, so two calls with the same seed give the same hiss.
            low += brightness * (source.next() - low);
            return amp * env.at(t, length) * low;
        });
    }

    /// A drum-like thump: a sine that falls in pitch.
    void thump(double start, double from, double to, double decay, double amp) {
        double phase = 0;
        mix(start, decay * 5, [=](double t) mutable {
            // The pitch falls twice as fast as the loudness, so most of the drop is heard in the
            // attack. Five decay times leave under 1% of the level at the end.
            const double freq = to + (from - to) * std::exp(-t / (decay * 0.5));
            phase += freq / RATE;
            return amp * std::exp(-t / decay) * std::sin(TAU * phase);
        });
    }

    /// Scales the loudest sample to `peak`.
    void normalise(double peak) {
        double loudest = 0;
        for (const double s : samples_)
            loudest = std::max(loudest, std::abs(s));
        // A silent buffer has no peak to scale by and is left as it is, which avoids a division by
        // zero.
        if (loudest > 0)
            for (double& s : samples_)
                s *= peak / loudest;
    }

    /// Short fades at both ends of a one-shot, so it starts and stops without a click.
    void fadeEnds() {
        // At most 22050 / 200 = 110 samples, about 5 ms. The quarter limit keeps the two fades
        // apart in a very short buffer, and below four samples there is no fade at all.
        const std::size_t fade = std::min<std::size_t>(samples_.size() / 4, RATE / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            const double k = static_cast<double>(i) / fade;
            samples_[i] *= k;
            samples_[samples_.size() - 1 - i] *= k;
        }
    }

    bool write(const std::filesystem::path& file) const {
        std::ofstream out(file, std::ios::binary);
        // Two bytes for each sample. The header needs this size before any sample is written.
        const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus
        // the samples.
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        // The format block is 16 bytes long: the fields from here to the bit depth. Rate * 2 is
        // the number of bytes per second and the 2 after it the bytes per sample frame; both would
        // change with more channels or another bit depth.
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(RATE);
        u32(RATE * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        for (const double s : samples_) {
            // Clamping comes first, since a value past 1 would not fit 16 bits and would wrap to
            // the opposite sign. Full scale becomes 32767 or -32767.
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
            out.write(reinterpret_cast<const char*>(&v), 2);
        }
        // A stream that failed to open, or failed on a write, stays failed and ignores later
        // writes, so one test at the end covers them.
        return static_cast<bool>(out);
    }

private:
    std::vector<double> samples_;
    bool loops_;
};

// Note numbers.
constexpr int C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59;
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81;
constexpr int C6 = 84, E6 = 88, G6 = 91;
// Lies outside the note numbers in use, so melody() can tell it from a pitch.
constexpr int REST = -1;

/// Plays a melody on a beat grid: each entry is a note (or REST) and its length in beats.
void melody(double beat, double from, const std::vector<std::pair<int, double>>& notes,
            const std::function<void(double start, double length, int midi)>& play) {
    double t = from;
    for (const auto& [midi, beats] : notes) {
        if (midi != REST)
            play(t, beats * beat, midi);
        // Rests move the time on too. Time is only summed, so the entries must add up to the
        // tune's length for the melody to stay in step with its accompaniment.
        t += beats * beat;
    }
}

Track playMusic() {
    // A light tune in C major at 120 beats a minute: 16 beats, then it loops.
    const double beat = 0.5;
    // 16 beats of 0.5 s make 8 seconds, and the melody's entries add up to the same 16, counting
    // the final two-beat rest.
    Track track(16 * beat, true);
    const Envelope soft{0.02, 0.2, 0.6, 0.25};
    melody(beat, 0,
           {{E5, 1},
            {G5, 0.5},
            {E5, 0.5},
            {D5, 1},
            {C5, 1},
            {D5, 0.5},
            {E5, 0.5},
            {G5, 1},
            {A5, 1},
            {G5, 1},
            {E5, 1},
            {D5, 0.5},
            {C5, 0.5},
            {D5, 1},
            {E5, 1},
            {C5, 2},
            {REST, 2}},
           [&](double s, double l, int m) { track.note(s, l * 0.9, m, 0.32, Wave::Triangle, soft); });
    // The named notes stop at C3, so lower ones are written as a named note less 12, one octave
    // down.
    const int roots[] = {C3, A3 - 12, F3, G3};
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        for (int b = 0; b < 4; ++b) {
            const double t = (bar * 4 + b) * beat;
            // The bass alternates between the root and the note seven semitones above it. It
            // sounds for 0.4 s and releases for 0.1 s, ending just as the next beat begins. The
            // pluck fills the half beat between.
            track.note(t, beat * 0.8, b % 2 == 0 ? root : root + 7, 0.3, Wave::Sine, {0.01, 0.1, 0.6, 0.1});
            track.pluck(t + beat / 2, beat * 0.3, root + 12 + (b % 2 == 0 ? 4 : 7), 0.12);
        }
    }
    track.normalise(0.7);
    return track;
}

Track feverMusic() {
    // Fast and bright: arpeggios at 160 beats a minute over a driving bass.
    const double beat = 60.0 / 160;
    Track track(16 * beat, true);
    const int chords[4][3] = {{C5, E5, G5}, {A4, C5, E5}, {F4, A4, C5}, {G4, B4, D5}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const double t = (bar * 4 + step * 0.5) * beat;
            // The three chord notes repeat in turn, and the last two steps of the bar jump up an
            // octave. The first bar runs C5 E5 G5 C5 E5 G5 C6 E6.
            const int note = chords[bar][step % 3] + (step >= 6 ? 12 : 0);
            track.pluck(t, beat * 0.4, note, 0.22);
        }
        for (int b = 0; b < 4; ++b) {
            const double t = (bar * 4 + b) * beat;
            track.note(t, beat * 0.45, chords[bar][0] - 24, 0.3, Wave::Square, {0.005, 0.05, 0.5, 0.05});
            if (b % 2 == 1)
                track.noise(t, 0.05, 0.15, 0.6, 700u + static_cast<std::uint32_t>(bar * 4 + b),
                            {0.001, 0.03, 0.2, 0.05});
        }
    }
    track.normalise(0.7);
    return track;
}

Track endingMusic() {
    // Slow and warm, 80 beats a minute: A minor, F, C, G with a music-box line.
    const double beat = 0.75;
    Track track(16 * beat, true);
    const int chords[4][3] = {{A3, C4, E4}, {F3, A3, C4}, {C4, E4, G4}, {G3, B3, D4}};
    // Each chord note lasts 2.85 s and releases for 0.6 s, so it overlaps the next 3-second bar by
    // 0.45 s while that chord swells in. The last chord does the same into the first by wrapping.
    for (int bar = 0; bar < 4; ++bar)
        for (int v = 0; v < 3; ++v)
            track.note(bar * 4 * beat, 4 * beat * 0.95, chords[bar][v], 0.12, Wave::Sine,
                       {0.4, 0.5, 0.7, 0.6});
    melody(beat, 0,
           {{E5, 1},
            {C5, 1},
            {A4, 1},
            {C5, 1},
            {F5, 1.5},
            {E5, 0.5},
            {C5, 2},
            {G5, 1},
            {E5, 1},
            {C5, 1},
            {E5, 1},
            {D5, 2},
            {B4, 1},
            {D5, 1}},
           [&](double s, double, int m) { track.bell(s, m, 0.25, 0.9); });
    track.normalise(0.65);
    return track;
}

Track secondEndingMusic() {
    // Sombre and dramatic, D minor at 70 beats a minute, with a low pulse.
    const double beat = 60.0 / 70;
    Track track(16 * beat, true);
    const int chords[4][3] = {{D3, F3, A3}, {B3 - 12, D3, F3}, {G3 - 12, B3 - 12, D3}, {A3 - 12, C3, E3}};
    for (int bar = 0; bar < 4; ++bar) {
        // The notes are held for the full bar and release into the next, while the slow 0.6 s
        // attack brings the new chord in beneath the old one.
        for (int v = 0; v < 3; ++v)
            track.note(bar * 4 * beat, 4 * beat, chords[bar][v], 0.1, Wave::Saw, {0.6, 0.8, 0.5, 0.8});
        for (int b = 0; b < 4; ++b)
            track.thump((bar * 4 + b) * beat, 90, 45, 0.18, b == 0 ? 0.5 : 0.25);
    }
    melody(beat, 0,
           {{A4, 2},
            {F4, 1},
            {D4, 1},
            {F4, 1.5},
            {G4, 0.5},
            {A4, 2},
            {G4, 1},
            {F4, 1},
            {E4, 2},
            {C5, 1},
            {A4, 1},
            {D5, 2}},
           [&](double s, double l, int m) {
               track.note(s, l * 0.95, m, 0.22, Wave::Triangle, {0.08, 0.3, 0.7, 0.4});
           });
    track.normalise(0.7);
    return track;
}

Track waltz() {
    // A short waltz phrase in 3/4, played once.
    const double beat = 0.4;
    // The tune fills 12 beats, four bars of three. The thirteenth leaves room for the last notes
    // to die away, as nothing wraps here.
    Track track(13 * beat, false);
    const int bass[4] = {C3, G3 - 12, F3, C3};
    const int chord[4][2] = {{E4, G4}, {D4, B4}, {F4, A4}, {E4, G4}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = bar * 3 * beat;
        track.note(t, beat * 0.9, bass[bar], 0.3, Wave::Sine, {0.01, 0.1, 0.5, 0.1});
        for (int b = 1; b < 3; ++b)
            for (int v = 0; v < 2; ++v)
                track.pluck(t + b * beat, beat * 0.4, chord[bar][v], 0.12);
    }
    melody(beat, 0, {{G5, 2}, {E5, 1}, {D5, 2}, {B4, 1}, {C5, 1}, {D5, 1}, {F5, 1}, {E5, 3}},
           [&](double s, double l, int m) {
               track.note(s, l * 0.9, m, 0.28, Wave::Triangle, {0.02, 0.1, 0.6, 0.2});
           });
    // Fading comes before scaling, so the peak still holds if the fade lowered the loudest sample.
    track.fadeEnds();
    track.normalise(0.8);
    return track;
}

Track canLoop() {
    // Cans clinking into a pile: a seamless half-second loop of small metallic taps.
    Track track(0.48, true);
    // Four taps 0.12 s apart fill the 0.48 s loop exactly, so the gap across the seam equals the
    // others. The last tap rings on past the end and wraps.
    const int taps[] = {C6, G5, E6, A5};
    for (int i = 0; i < 4; ++i)
        track.bell(i * 0.12, taps[i], 0.3, 0.05);
    track.noise(0, 0.02, 0.1, 0.8, 11, {0.001, 0.01, 0.2, 0.02});
    track.normalise(0.7);
    return track;
}

Track waterLoop() {
    // Running water: soft noise with bubbles rising here and there; loops every two seconds.
    Track track(2.0, true);
    // All the zero stages leave a constant level of 1, and the span equals the loop length, so the
    // noise fills each sample once with no swell at the seam.
    track.noise(0, 2.0, 0.5, 0.15, 21, {0.0, 0.0, 1.0, 0.0});
    Noise place(31);
    for (int i = 0; i < 14; ++i) {
        // next() + 1 lies between 0 and 2, which is a place anywhere in the 2-second loop. The
        // line below gives 500 to 1100 Hz. Both draws come from one sequence, so adding or
        // removing a draw changes all the bubbles after it.
        const double t = (place.next() + 1) * 1.0;
        const double from = 500 + 300 * (place.next() + 1);
        track.sweep(t, 0.06, from, from * 1.8, 0.2, Wave::Sine, {0.005, 0.02, 0.6, 0.03});
    }
    track.normalise(0.6);
    return track;
}

// Sounds that run past `seconds` are cut, and the end fade hides the cut. The final scaling sets
// the loudness of the whole, so amplitudes inside `build` matter only relative to each other: a
// lone bell at 0.4 still comes out at the peak.
Track oneShot(double seconds, const std::function<void(Track&)>& build, double peak = 0.8) {
    Track track(seconds, false);
    build(track);
    track.fadeEnds();
    track.normalise(peak);
    return track;
}

// The name becomes the file name without its ending. Holding a function rather than a finished
// track means each sound is built only when its turn to be written comes.
struct Asset {
    const char* name;
    std::function<Track()> make;
};

std::vector<Asset> assets() {
    return {
        {"sound_bgm", playMusic},
        {"sound_bgm_fever", feverMusic},
        {"sound_ending", endingMusic},
        {"sound_killing", secondEndingMusic},
        {"sound_walzer", waltz},
        {"sound_can_loop", canLoop},
        {"sound_water", waterLoop},
        {"sound_grow",
         [] {
             return oneShot(0.7, [](Track& t) {
                 t.sweep(0, 0.35, 400, 1200, 0.3, Wave::Triangle, {0.01, 0.1, 0.8, 0.2});
                 // Starts before the sweep ends at 0.35 s, so the two blend. It would ring until
                 // 1.5 s but is cut at 0.7 s.
                 t.bell(0.3, C6, 0.3, 0.3);
             });
         }},
        {"sound_chick",
         [] {
             return oneShot(0.3, [](Track& t) {
                 t.sweep(0, 0.07, 2200, 3200, 0.4, Wave::Sine, {0.005, 0.02, 0.8, 0.02});
                 // The first chirp has died away by 0.09 s, which leaves 20 ms of silence before
                 // this one and makes them two separate calls.
                 t.sweep(0.11, 0.08, 2400, 3600, 0.4, Wave::Sine, {0.005, 0.02, 0.8, 0.03});
             });
         }},
        {"sound_closeDoor",
         [] {
             return oneShot(0.45, [](Track& t) {
                 t.thump(0, 160, 60, 0.08, 0.8);
                 t.noise(0, 0.05, 0.3, 0.3, 41, {0.001, 0.03, 0.3, 0.05});
             });
         }},
        {"sound_cashreg",
         [] {
             return oneShot(0.9, [](Track& t) {
                 t.noise(0, 0.04, 0.4, 0.9, 51, {0.001, 0.02, 0.3, 0.03});
                 t.bell(0.06, E6, 0.4, 0.25);
                 t.bell(0.14, G6, 0.4, 0.35);
             });
         }},
        {"sound_key",
         [] {
             return oneShot(0.6, [](Track& t) {
                 // The last entry lies two semitones above G6, the highest named note.
                 const int jingle[] = {E6, G6, C6, G6 + 2};
                 for (int i = 0; i < 4; ++i)
                     t.bell(i * 0.06, jingle[i], 0.25, 0.12);
             });
         }},
        {"sound_cannot",
         [] {
             return oneShot(0.4, [](Track& t) {
                 t.note(0, 0.1, E3, 0.4, Wave::Triangle, {0.005, 0.03, 0.7, 0.03});
                 t.note(0.15, 0.15, C3, 0.4, Wave::Triangle, {0.005, 0.03, 0.7, 0.05});
             });
         }},
        {"sound_can", [] { return oneShot(0.18, [](Track& t) { t.bell(0, G6, 0.4, 0.04); }); }},
        {"sound_snare",
         [] {
             return oneShot(0.3, [](Track& t) {
                 // The sustain is 0, but the release begins at 0.02 s, long before the 0.15 s
                 // decay would finish, so the noise stops at 0.07 s.
                 t.noise(0, 0.02, 0.6, 0.7, 61, {0.001, 0.15, 0.0, 0.05});
                 t.thump(0, 240, 180, 0.04, 0.4);
             });
         }},
        {"sound_healing",
         [] {
             return oneShot(1.4, [](Track& t) {
                 const int up[] = {C5, E5, G5, C6, E6};
                 for (int i = 0; i < 5; ++i)
                     t.bell(i * 0.09, up[i], 0.22, 0.5);
                 t.note(0, 0.8, C4, 0.1, Wave::Sine, {0.2, 0.3, 0.6, 0.4});
             });
         }},
        {"sound_bonus",
         [] {
             return oneShot(0.6, [](Track& t) {
                 const int up[] = {G5, C6, E6, G6};
                 for (int i = 0; i < 4; ++i)
                     t.pluck(i * 0.06, 0.08, up[i], 0.3);
             });
         }},
        {"sound_applause",
         [] {
             return oneShot(2.2, [](Track& t) {
                 Noise when(71);
                 for (int i = 0; i < 90; ++i) {
                     // Gives a time from 0 to 1.8 s. It is drawn in a statement of its own, so it
                     // always takes its number before the brightness does and the sequence stays
                     // fixed.
                     const double at = (when.next() + 1) * 0.9;
                     // The brightness varies from 0.3 to 0.7 and each clap has its own seed, so
                     // the 90 claps do not sound like copies of one another.
                     t.noise(at, 0.015, 0.25, 0.5 + 0.2 * when.next(), 100u + static_cast<std::uint32_t>(i),
                             {0.001, 0.01, 0.3, 0.02});
                 }
                 // A quiet bed of noise under the claps; its 1.8 s plus 0.4 s of release ends
                 // exactly with the 2.2 s track.
                 t.noise(0, 1.8, 0.05, 0.3, 72, {0.2, 0.3, 0.8, 0.4});
             });
         }},
        {"sound_zip2",
         [] {
             return oneShot(0.3, [](Track& t) {
                 t.sweep(0, 0.2, 300, 1800, 0.35, Wave::Triangle, {0.005, 0.05, 0.6, 0.05});
             });
         }},
        {"sound_lv20",
         [] {
             return oneShot(1.6, [](Track& t) {
                 const int fanfare[] = {C5, E5, G5};
                 for (int i = 0; i < 3; ++i)
                     t.note(i * 0.12, 0.1, fanfare[i], 0.25, Wave::Square, {0.005, 0.05, 0.6, 0.05});
                 // The held chord enters at 0.4 s, after the three short notes; 0.4 + 0.8 + 0.4 s
                 // of release fills the 1.6 s exactly.
                 for (const int m : {C5, E5, G5, C6})
                     t.note(0.4, 0.8, m, 0.15, Wave::Triangle, {0.01, 0.2, 0.7, 0.4});
             });
         }},
        {"sound_knock",
         [] {
             return oneShot(0.5, [](Track& t) {
                 t.thump(0, 420, 200, 0.03, 0.7);
                 t.thump(0.18, 420, 200, 0.03, 0.6);
             });
         }},
        {"sound_hit", [] { return oneShot(0.18, [](Track& t) { t.thump(0, 220, 80, 0.04, 0.8); }); }},
        {"sound_hit1",
         [] { return oneShot(0.22, [](Track& t) { t.sweep(0, 0.12, 700, 1100, 0.4, Wave::Triangle); }); }},
        {"sound_hit2",
         [] { return oneShot(0.22, [](Track& t) { t.sweep(0, 0.12, 900, 600, 0.4, Wave::Triangle); }); }},
        {"sound_hit3",
         [] {
             return oneShot(0.25, [](Track& t) {
                 t.sweep(0, 0.06, 800, 1300, 0.35, Wave::Triangle, {0.005, 0.02, 0.8, 0.02});
                 // Starts 20 ms after the first sweep is let go, just as its release ends, and a
                 // little higher, so the hit is heard as two rising steps.
                 t.sweep(0.08, 0.08, 1000, 1500, 0.35, Wave::Triangle, {0.005, 0.02, 0.8, 0.03});
             });
         }},
        {"sound_btn1", [] { return oneShot(0.1, [](Track& t) { t.pluck(0, 0.03, C6, 0.4); }); }},
        {"sound_btn2", [] { return oneShot(0.1, [](Track& t) { t.pluck(0, 0.03, G5, 0.4); }); }},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundsynth <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error code keeps this call from throwing. It is not read, because a folder that cannot
    // be made shows up as a failed write below.
    std::filesystem::create_directories(folder, error);
    for (const auto& asset : assets()) {
        const auto file = folder / (std::string(asset.name) + ".wav");
        // Stops at the first file that fails and returns 1, while a wrong command line returns 2.
        // Files written before the failure stay in the folder.
        if (!asset.make().write(file)) {
            std::cerr << "soundsynth: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
