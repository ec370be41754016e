#include "game/popup/PopParticle.h"

#include "game/utils/LinkageManager.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"

#include <algorithm>

namespace game {

PopParticle::PopParticle() {
    setMouseEnabled(false);
    setMouseChildren(false);
    // The burst is the dispatcher of these events, so the listeners go with it.
    listen(rt::Event::ADDED_TO_STAGE, this, &PopParticle::onAddedToStage);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopParticle::onRemovedFromStage);
}

PopParticle::~PopParticle() = default;

void PopParticle::onAddedToStage(rt::Event& event) {
    if (event.target() != this || running_)
        return;
    running_ = true;
    enterFrame_ = subscribe(rt::Event::ENTER_FRAME, this, &PopParticle::onEnterFrame);
}

void PopParticle::onRemovedFromStage(rt::Event& event) {
    if (event.target() != this)
        return;
    stopRunning();
    clear();
}

void PopParticle::onEnterFrame(rt::Event&) {
    step();
}

void PopParticle::stopRunning() {
    running_ = false;
    enterFrame_.reset();
}

void PopParticle::clear() {
    for (const auto& piece : pieces_)
        removeChild(piece.clip.get());
    pieces_.clear();
}

void PopParticle::makePiece() {
    auto& random = rt::Runtime::current().random();
    ++made_;
    auto clip = LinkageManager::getClip(PIECE_LINKAGE);
    if (!clip)
        return;
    clip->gotoAndStop(1 + static_cast<int>(random.below(static_cast<std::uint64_t>(clip->totalFrames()))));
    Piece piece;
    piece.clip = clip;
    piece.speed = MIN_SPEED + random.next() * (MAX_SPEED - MIN_SPEED);
    piece.spin = random.below(2) == 0 ? SPIN : -SPIN;
    clip->setX(random.next() * STAGE_WIDTH);
    clip->setY(0);
    addChild(clip);
    pieces_.push_back(std::move(piece));
}

void PopParticle::step() {
    if (made_ < MAX && rt::Runtime::current().random().below(2) == 0)
        makePiece();
    const double extra = static_cast<double>(std::max(MAX - made_, 0)) / MAX * EXTRA_FALL;

    std::vector<Piece> kept;
    kept.reserve(pieces_.size());
    for (auto& piece : pieces_) {
        auto& clip = *piece.clip;
        clip.setY(clip.y() + piece.speed + extra);
        clip.setRotation(clip.rotation() + piece.spin);
        clip.setScaleX(clip.scaleX() - SHRINK);
        clip.setScaleY(clip.scaleY() - SHRINK);
        // A wide piece may step over the sub-unit width and come back mirrored and growing;
        // a scale at or below 0 ends it too, so every burst ends.
        if (clip.width() < 1 || clip.scaleX() <= 0)
            removeChild(piece.clip.get());
        else
            kept.push_back(std::move(piece));
    }
    pieces_ = std::move(kept);

    if (made_ >= MAX && pieces_.empty()) {
        stopRunning();
        // The parent may hold the last reference; keep the burst alive until it has returned.
        auto self = shared_from_this();
        if (auto* parent = this->parent())
            parent->removeChild(this);
    }
}

} // namespace game
