#pragma once

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/ObjectPool.h"
#include "runtime/Sprite.h"

#include <chrono>
#include <memory>
#include <string>

namespace rt {
class TextField;
class Tween;
} // namespace rt

namespace game {

/// A floating amount: "+" and an amount of lemons that rises 50 units over a second on top of
/// the main stage and vanishes. FXGem and FXKey are the same label for gems and keys.
///
/// Each class keeps one pool of its labels for the run (they are made from the class's library
/// asset on first need and reused afterwards, the one idle longest first). `create` hands out a
/// label already rising and already added to Framework::current().root; at the end of the rise (or when the
/// label leaves the stage sooner) it goes back to its pool with scale 1 and an empty text.
///
/// Ownership: the pool and, while it rises, the main stage share the label; the rise tween holds
/// the label weakly and the label owns the tween.
class FXGold : public rt::Sprite {
public:
    static constexpr const char* LINKAGE = "Res_fx_gold";
    static constexpr const char* TEXT_FIELD = "tf_gold";
    /// The centre of the design stage, where a label made at (0, 0) appears.
    static constexpr double CENTRE_X = 320;
    static constexpr double CENTRE_Y = 480;
    static constexpr double RISE = 50;
    static constexpr std::chrono::milliseconds RISE_TIME{1'000};

    /// A label rising from (x, y) of the design stage, on top of the main stage. When both are 0
    /// it rises from the centre instead. The caller sets `value` and the scale.
    static std::shared_ptr<FXGold> create(double x = 0, double y = 0);

    /// The pool type of the three label classes.
    using Pool = ObjectPool<FXGold>;

    FXGold();
    ~FXGold() override;

    double value() const { return value_; }
    /// Keeps the amount and shows it: "+" and the short form for lemons (1234 shows "+1.23a").
    void setValue(double v);
    /// The text field of the asset (null for a label made without its art).
    std::shared_ptr<rt::TextField> textField() const;
    bool isRising() const { return rising_; }

protected:
    /// The text an amount shows.
    virtual std::string format(double v) const;

    /// Takes a label from `pool` and sends it up from (x, y) over `rise`.
    static std::shared_ptr<FXGold> launch(Pool& pool, double x, double y, std::chrono::milliseconds rise);

    /// The run's pool of label class T, made from its asset T::LINKAGE on first need. A build
    /// without the art still shows nothing wrong: the label rises, empty.
    template <class T> static Pool& poolOf() {
        auto& pool = Framework::current().slot<PoolOfRun<T>>().pool;
        if (!pool.onCreate) {
            pool.onCreate = []() -> std::shared_ptr<FXGold> {
                auto label = std::dynamic_pointer_cast<T>(LinkageManager::getDisplayObject(T::LINKAGE));
                return label ? label : std::make_shared<T>();
            };
        }
        return pool;
    }

private:
    /// One pool per label class, kept by the run: no label outlives the run that made it.
    template <class T> struct PoolOfRun { Pool pool; };

    void finishRise();
    void onRemovedFromStage(rt::Event& event);

    double value_ = 0;
    bool rising_ = false;
    Pool* pool_ = nullptr;
    std::shared_ptr<rt::Tween> tween_;
};

} // namespace game
