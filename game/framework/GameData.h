#pragma once

#include "game/SaveRecord.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class LocalStore;
} // namespace rt

namespace game {

class CustomData;

/// The save store: the one `SaveRecord` of the run, kept in the local store "test.tessamire.GameData10"
/// (property `data`), with the one-shot marks, the progress stage, the options, the pet's two needs,
/// the premium can rule and the can collection. One instance for the run, `Framework::current().data`.
///
/// Writing: the first save of the run writes at once; later saves write only when more than
/// WRITE_INTERVAL of run time has passed since the last write, and otherwise stay pending in
/// memory. A pending change is written at once when the app is deactivated (the root's
/// rt::Event::DEACTIVATE), by `flushPending()` (the app's shutdown calls it), and by every save
/// made while the app is in the background, since a background app may be ended without notice.
///
/// Reading: a store file that cannot be parsed is kept aside by the store itself. A record that
/// parses but is not an object, or holds keys of the wrong type, is copied aside beside the store
/// (`<store file>.unreadable-<epoch ms>`) before anything overwrites it; the game then goes on
/// with what could be read (wrong-typed keys read as missing), so nothing the player had is lost.
class GameData final : public rt::EventDispatcher {
public:
    static constexpr const char* STORE_NAME = "test.tessamire.GameData10";
    static constexpr const char* STORE_PROPERTY = "data";
    static constexpr std::chrono::milliseconds WRITE_INTERVAL{10'000};
    static constexpr std::chrono::milliseconds VERSION_DELAY{500};
    /// The can collection keeps at most this many cans; later cans are still paid.
    static constexpr std::size_t CAN_LIMIT = SaveRecord::CAN_LIMIT;

    /// Sent after every change of the pet's needs (`hunger`, `clean`); the HUD's bars follow it.
    static constexpr const char* CHANGE_NEEDS = "changeNeeds";

    /// The app version: empty until VERSION_DELAY after construction, when rt::Event::INIT is
    /// dispatched on the GameData (the version switch waits for it).
    std::string VERSION;

    /// Opens the store of the installed rt::Runtime, which must outlive this object, and hears
    /// the activation events of Framework::current().root when it is set.
    GameData();
    ~GameData() override;

    /// The pet's needs on the bars' 0..100 scale; set afresh by every `levelInit`.
    double hunger = 0;
    double clean = 0;
    /// The shared name and looks of the pet.
    const std::shared_ptr<CustomData> custom;

    /// The ball game's working values (hit count, its shadow, speed, start speed).
    double ball_count = 0;
    double ball_count_key = 0;
    double ball_speed = 0;
    double ball_speed_init = 0;

    bool option_mute = false;
    bool option_notifi = false;
    /// Run-only flags of the escape.
    bool isUserEscape = false;
    bool isDoubleEscape = false;

    /// An escape whose price is paid (or whose confirmation is given) at a press while its
    /// reward comes at the end of a sequence of ten seconds or more. It is saved with the
    /// payment and cleared with the reward, so an app ended in between is paid at its next
    /// start instead of losing what it paid.
    enum class PendingEscape { None = 0, First = 1, Shop = 2, ShopDoubled = 3 };
    PendingEscape pendingEscape();
    /// Sets the record's pending escape; with `write`, saves and writes the record at once.
    void setPendingEscape(PendingEscape pending, bool write = true);

    /// The live record; the same object on every call, read from the store on the first.
    SaveRecord& memoryLoad();
    /// Saves the live record under the write rule (after the caller changed it in place).
    void memorySave();
    /// Makes `o` the live record, then saves under the write rule.
    void memorySave(const SaveRecord& o);
    /// An empty record, and the store cleared on disk. The write rule's clock is not restarted.
    void memoryReset();
    /// Writes the record at once when it differs from what the store holds. Returns false only
    /// when a write was needed and failed.
    bool flushPending();
    /// Whether a save is waiting for the write rule.
    bool hasPending() const { return pending_; }

    /// A purchase is changing the upgrade levels, which live in a store of their own: until
    /// `writeRevision` succeeds, the record is written only together with them, by
    /// `writeBoth` (the level store first, then this record through writeRevision), so the two
    /// stores never hold lemons and levels of different moments. Saves meanwhile stay pending,
    /// also in the background (the purchase writes at once there when it is complete);
    /// deactivation and flushPending run writeBoth.
    void holdForLevels(std::function<bool()> writeBoth);
    /// False while the app is in the background, where saves write at once.
    bool isActive() const { return active_; }
    /// Writes the record now as of purchase `revision` (see SaveRevision) and ends a hold.
    /// False when the write failed; the hold then stays.
    bool writeRevision(std::uint64_t revision);
    /// The purchase revision of the record as read or last written.
    std::uint64_t revision() const { return revision_; }

    /// A returning player: the stage is not 0.
    bool haveMemory();
    void clearSave(int stage);
    /// True while mark `n` is not set.
    bool isEnable(int n);
    /// Sets (or with false re-arms) mark `n`, then saves. Numbers outside MarkFlag's range are
    /// refused with a log line.
    void saveEnable(int n, bool value = true);
    /// Copies option_notifi and option_mute into the record, then saves.
    void saveOption();

    /// At every entry into the game scene: the needs' start values and the pet's looks.
    void levelInit();
    /// Stage 2 or later and both needs above 90.
    bool isPremium();
    /// The can that ends a cycle: collects it (up to CAN_LIMIT) and pays it. Returns the lemons paid.
    double savaCan();
    void foodUp();
    void cleanUp();
    void gameUp();
    void timeDown();
    /// ESCAPE_LIMIT_LEVEL raised to at least 10 (saved when raised).
    std::uint32_t getEscapeLimitLevel();

private:
    void onActivate(rt::Event& e);
    void onDeactivate(rt::Event& e);
    void readStore();
    void keepAside();
    /// Dresses the live looks record in the saved choices.
    void wearSavedLooks();
    bool write();
    void needsChanged();

    rt::LocalStore& memory_;
    SaveRecord record_;
    bool loaded_ = false;
    bool pending_ = false;
    bool active_ = true;
    std::optional<std::chrono::milliseconds> lastWrite_;
    std::uint64_t revision_ = 0;
    /// Set while a purchase waits for the write of both stores.
    std::function<bool()> writeBoth_;
    /// The stored form of what the store holds now; empty when that is unknown or unreadable.
    std::optional<nlohmann::json> written_;
    rt::ScheduledCall versionDelay_;
    rt::ListenerHandle activate_;
    rt::ListenerHandle deactivate_;
};

} // namespace game
