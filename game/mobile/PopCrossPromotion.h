#pragma once

#include "game/mobile/CrossPromotion.h"
#include "runtime/MovieClip.h"

#include <memory>
#include <utility>
#include <vector>

namespace rt {
class DisplayObject;
class EventDispatcher;
class PictureLoader;
} // namespace rt

namespace game {

/// The cross-promotion window ("Res_popCross": `btn_ok`, `btn_close` and the shade
/// `mc_shadow`), showing a promoted app's picture. It is no popup of the popup stack: it sits
/// on the platform stage above everything and takes no click lock.
///
/// While on the stage it is scaled by the smaller of the stage's ratios to the design stage
/// (640 × 960) and centred, and its shade covers the whole stage, again at every resize. OK
/// logs the click, opens the entry's link and closes; the close button and the back key close
/// (without vetoing the back key's further handling). Leaving the stage drops every listener.
class PopCrossPromotion final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_popCross";
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 960;

    /// Loads the entry's picture and, once it has arrived, shows the window on the stage of
    /// `root`. A failed picture fetches the fallback entry unless the entry's `str` is "site".
    static void create(const std::shared_ptr<rt::MovieClip>& root, const CrossPromotionEntry& entry);

    /// Takes the entry and its loaded picture: the picture goes on top, centred on the
    /// window's origin, and ignores touches; the show event is logged.
    void setData(const CrossPromotionEntry& entry, const std::shared_ptr<rt::PictureLoader>& picture);
    const CrossPromotionEntry& data() const { return data_; }

    /// Takes the window off the stage.
    void close();

protected:
    void symbolReady() override;

private:
    void onAddedToStage(rt::Event& e);
    void onRemovedFromStage(rt::Event& e);
    void onOk(rt::Event& e);
    void onClose(rt::Event& e);
    void layout();
    void unhook();

    CrossPromotionEntry data_;
    std::shared_ptr<rt::PictureLoader> picture_;
    std::vector<rt::ListenerHandle> hooks_;
};

} // namespace game
