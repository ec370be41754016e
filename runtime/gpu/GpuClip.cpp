/*
 * Plays a shared timeline by moving a private playhead and showing or hiding instances made once,
 * up front. The constructor builds one instance per placement in placement order, so instances_[i]
 * and placements()[i] describe the same thing. Gotos, sequence starts and the per-frame advance
 * all change frames through goTo, which clamps and calls applyFrame when the frame really changed.
 * Stop frames are looked at in the constructor and in advance, not in goTo.
 */
#include "runtime/gpu/GpuClip.h"

#include "runtime/Event.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuQuad.h"

#include <algorithm>

namespace rt::gpu {

namespace {

std::shared_ptr<const ClipSymbol> orEmpty(std::shared_ptr<const ClipSymbol> symbol) {
    if (symbol)
        return symbol;
    // Shared by clips made without a symbol; thanks to it symbol_ is never null and is used
    // unchecked.
    static const auto empty = std::make_shared<const ClipSymbol>(
        "", 1, std::vector<ClipSymbol::Sequence>{}, std::vector<int>{}, std::vector<ClipSymbol::Placement>{});
    return empty;
}

std::shared_ptr<GpuDisplayObject> instantiate(const ClipSymbol::Placement& placement) {
    std::shared_ptr<GpuDisplayObject> made;
    switch (placement.kind) {
    case ClipSymbol::Kind::Image: {
        auto image = std::make_shared<GpuImage>(placement.texture);
        image->setPivotX(placement.pivotX);
        image->setPivotY(placement.pivotY);
        made = std::move(image);
        break;
    }
    case ClipSymbol::Kind::Clip: {
        auto clip = std::make_shared<GpuClip>(placement.symbol);
        // A placement can stop the nested clip but not start it: if its symbol stops at frame 1,
        // the clip stays stopped.
        if (!placement.playing)
            clip->stop();
        made = std::move(clip);
        break;
    }
    case ClipSymbol::Kind::Quad:
        made = std::make_shared<GpuQuad>(placement.width, placement.height, placement.color);
        break;
    }
    made->setName(placement.name);
    made->setTouchable(placement.touchable);
    return made;
}

} // namespace

GpuClip::GpuClip(std::shared_ptr<const ClipSymbol> symbol) : symbol_(orEmpty(std::move(symbol))) {
    asClip_ = this;
    instances_.reserve(symbol_->placements().size());
    for (const auto& placement : symbol_->placements()) {
        auto instance = instantiate(placement);
        addChild(instance);
        instances_.push_back(std::move(instance));
    }
    playing_ = !symbol_->stopsAt(1);
    // The initial pass poses instances outside their span too; the 0 goes unused.
    applyFrame(0, true);
}

void GpuClip::gotoAndPlay(int frame) {
    sequence_.clear();
    goTo(frame);
    // Set after the move and without asking stopsAt, so playing from a stop frame continues past
    // it.
    playing_ = true;
}

void GpuClip::gotoAndStop(int frame) {
    sequence_.clear();
    goTo(frame);
    playing_ = false;
}

bool GpuClip::setSequence(std::string_view name, bool play) {
    // The name is looked up before sequence_ is written, so a view of currentSequence() may be
    // passed to restart it.
    const auto* sequence = symbol_->sequence(name);
    if (!sequence)
        return false;
    sequence_ = sequence->name;
    sequenceFrom_ = sequence->from;
    sequenceTo_ = sequence->to;
    goTo(sequenceFrom_);
    playing_ = play;
    return true;
}

void GpuClip::advance() {
    if (!playing_ || isDisposed())
        return;
    if (!sequence_.empty()) {
        // For a sequence 5 to 8, frame 7 leads to 8 and 8 leads back to 5. Stop frames have no
        // effect here.
        goTo(frame_ >= sequenceTo_ || frame_ < sequenceFrom_ ? sequenceFrom_ : frame_ + 1);
        if (frame_ == sequenceTo_)
            dispatchEvent(rt::Event(SEQUENCE_END));
        return;
    }
    if (totalFrames() <= 1)
        return;
    goTo(frame_ >= totalFrames() ? 1 : frame_ + 1);
    if (symbol_->stopsAt(frame_))
        playing_ = false;
}

void GpuClip::dispose() {
    if (isDisposed())
        return;
    playing_ = false;
    GpuSprite::dispose();
    // With the list empty, later gotos still change frame_ but no longer touch the children.
    instances_.clear();
}

void GpuClip::goTo(int frame) {
    const int previous = frame_;
    frame_ = std::clamp(frame, 1, totalFrames());
    if (frame_ != previous)
        applyFrame(previous, false);
}

void GpuClip::applyFrame(int previous, bool initial) {
    const auto& placements = symbol_->placements();
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const auto& placement = placements[i];
        GpuDisplayObject& instance = *instances_[i];
        const bool now = placement.covers(frame_);
        const bool before = !initial && placement.covers(previous);
        // An unkeyed instance on [3, 6] is posed going from 2 to 3, but left alone from 3 to 4 or
        // on a jump from 6 to 3.
        if (initial || (now && (!before || !placement.keys.empty())))
            placement.poseAt(frame_).applyTo(instance);
        instance.onFrame_ = now;
    }
}

} // namespace rt::gpu
