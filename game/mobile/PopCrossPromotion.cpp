/*
 * Loads a promoted picture first and builds the window only when it has arrived, so no empty
 * window is shown. Loaders in flight are held in a set belonging to the run, and the complete and
 * error listeners take them out again. Once on the stage, the window hooks the resize, button and
 * back events and lays itself out; on leaving it drops those hooks. A failed picture leads back to
 * CrossPromotion for another entry.
 */
#include "game/mobile/PopCrossPromotion.h"

#include "game/framework/Framework.h"
#include "game/ui/BackManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/net/PictureLoader.h"
#include "runtime/net/UrlOpener.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct PicturesOfRun {
    std::set<std::shared_ptr<rt::PictureLoader>> pictures;
};
} // namespace

/// Pictures on their way: a loader that nobody holds would send nothing.
std::set<std::shared_ptr<rt::PictureLoader>>& loading() {
    return Framework::current().slot<PicturesOfRun>().pictures;
}

} // namespace

void PopCrossPromotion::create(const std::shared_ptr<rt::MovieClip>& root, const CrossPromotionEntry& entry) {
    auto loader = std::make_shared<rt::PictureLoader>();
    // The listeners hold the loader weakly, since a strong capture would make the loader own
    // itself through its own listeners. The entry is captured by value, because the caller's
    // reference may point at run state that changes before the picture arrives.
    std::weak_ptr<rt::PictureLoader> weakLoader = loader;
    std::weak_ptr<rt::MovieClip> weakRoot = root;
    loader->addEventListener(rt::Event::COMPLETE, [weakLoader, weakRoot, entry](rt::Event&) {
        auto picture = weakLoader.lock();
        if (!picture)
            return;
        // The local pointer keeps the loader alive after it leaves the set, until the window takes
        // it over.
        loading().erase(picture);
        auto root = weakRoot.lock();
        auto* stage = root ? root->stage() : nullptr;
        auto window = std::dynamic_pointer_cast<PopCrossPromotion>(LinkageManager::getDisplayObject(LINKAGE));
        if (!stage || !window)
            return;
        // The data goes in before the window joins the stage, so the picture is already a child
        // when the window is first laid out.
        window->setData(entry, picture);
        stage->addChild(window);
    });
    loader->addEventListener(rt::Event::IO_ERROR, [weakLoader, entry](rt::Event&) {
        if (auto picture = weakLoader.lock())
            loading().erase(picture);
        if (entry.str != "site")
            CrossPromotion::errorPhase();
    });
    // Held, and with both listeners in place, before the load begins, so no outcome can be missed.
    loading().insert(loader);
    loader->load(entry.pic);
}

void PopCrossPromotion::symbolReady() {
    auto self = std::static_pointer_cast<PopCrossPromotion>(shared_from_this());
    listen(rt::Event::ADDED_TO_STAGE, self, &PopCrossPromotion::onAddedToStage);
    listen(rt::Event::REMOVED_FROM_STAGE, self, &PopCrossPromotion::onRemovedFromStage);
}

void PopCrossPromotion::setData(const CrossPromotionEntry& entry,
                                const std::shared_ptr<rt::PictureLoader>& picture) {
    data_ = entry;
    // A second call replaces the earlier picture rather than stacking the new one on it.
    if (picture_)
        removeChild(picture_.get());
    picture_ = picture;
    if (picture_) {
        picture_->setMouseEnabled(false);
        picture_->setMouseChildren(false);
        // A picture of 300 × 200 is placed at (-150, -100), which puts its middle on the window's
        // origin.
        picture_->setX(-picture_->width() / 2);
        picture_->setY(-picture_->height() / 2);
        addChild(picture_);
    }
    FirebaseManager::logEvent(FirebaseManager::crossPromotionEvent(data_.str));
}

void PopCrossPromotion::close() {
    // A window without a parent is left alone, so closing twice does no harm.
    if (auto* container = parent())
        container->removeChild(this);
}

void PopCrossPromotion::onAddedToStage(rt::Event& e) {
    if (e.target() != e.currentTarget() || !stage())
        return;
    // Clearing first keeps a repeated arrival on the stage from doubling the listeners, which
    // would log and open the link twice for one click.
    unhook();
    auto self = std::static_pointer_cast<PopCrossPromotion>(shared_from_this());
    auto platform = std::static_pointer_cast<rt::EventDispatcher>(stage()->shared_from_this());
    // The callback captures a bare this, so the hook must not outlive the window; its handle is
    // kept in hooks_ and dropped on leaving the stage.
    hooks_.push_back(platform->subscribe(rt::Event::RESIZE, [this](rt::Event&) { layout(); }));
    if (auto ok = getChildByName("btn_ok"))
        hooks_.push_back(ok->subscribe(rt::MouseEvent::CLICK, this, &PopCrossPromotion::onOk));
    if (auto cancel = getChildByName("btn_close"))
        hooks_.push_back(cancel->subscribe(rt::MouseEvent::CLICK, this, &PopCrossPromotion::onClose));
    hooks_.push_back(
        BackManager::dispatcher().subscribe(BackManager::EVENT_BACK, this, &PopCrossPromotion::onClose));
    layout();
}

void PopCrossPromotion::onRemovedFromStage(rt::Event& e) {
    if (e.target() == e.currentTarget())
        unhook();
}

void PopCrossPromotion::onOk(rt::Event&) {
    FirebaseManager::logEvent(FirebaseManager::crossPromotionClickEvent(data_.str));
    // The link comes from the server's list: the opener hands on web pages only.
    if (!data_.link.empty())
        rt::Runtime::current().urlOpener().open(data_.link);
    close();
}

void PopCrossPromotion::onClose(rt::Event&) {
    close();
}

void PopCrossPromotion::layout() {
    auto* platform = stage();
    if (!platform)
        return;
    const double width = platform->stageWidth();
    const double height = platform->stageHeight();
    // On a 1280 × 1440 stage the ratios are 2 and 1.5, so s is 1.5 and the whole design area fits.
    const double s = std::min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT);
    // A stage without a size would otherwise lead to a division by zero for the shade.
    if (s <= 0)
        return;
    setScaleX(s);
    setScaleY(s);
    setX(width / 2);
    setY(height / 2);
    if (auto shadow = getChildByName("mc_shadow")) {
        // The shade is scaled along with the window, so its size is divided by s first: 1440 / 1.5
        // gives 960, which shows as 1440 again.
        shadow->setWidth(width / s);
        shadow->setHeight(height / s);
    }
}

void PopCrossPromotion::unhook() {
    hooks_.clear();
}

} // namespace game
