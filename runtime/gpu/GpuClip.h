#pragma once

#include "runtime/gpu/ClipSymbol.h"
#include "runtime/gpu/GpuSprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::gpu {

/// An animation clip of a bundle timeline on the GPU layer.
///
/// Children. Every instance the symbol places is made once, with the clip, and lives as long
/// as the clip: named instances are found with getChildByName (nested clips, images, quads),
/// and what code does to them (position, visibility, listeners, children added) stays. While
/// the playhead is outside an instance's span the instance is off the frame (onFrame() false):
/// not drawn, touched, measured or sent frames. On every frame change, instances entering
/// their span take their placed pose, and keyed instances take their pose of the new frame;
/// instances without keys that stay on the frame are left alone. Children added by code are
/// never touched by the timeline.
///
/// Playing. A new clip is on frame 1, playing unless its symbol stops at frame 1 (or the
/// placing symbol says it starts stopped). On each frame of a started GPU layer every playing
/// clip on its stage moves on by one frame, parents before children:
///  - in a sequence, from its last frame back to its first; each arrival on the last frame
///    sends SEQUENCE_END ("sequenceEnd", no bubbling), also for a one-frame sequence;
///  - without one, through all frames, looping from the last to the first, and stopping on
///    arrival at a stop frame of the symbol.
/// Clips off the stage, off the frame or on a stopped layer do not move.
///
/// Frame numbers count from 1 and are clamped to the clip's frames. A goto leaves the
/// sequence; setSequence always starts the sequence again from its first frame.
///
/// Disposing a clip disposes its children (they stay children); disposing twice is harmless.
class GpuClip : public GpuSprite {
public:
    static constexpr const char* SEQUENCE_END = "sequenceEnd";

    /// A null symbol gives an empty one-frame clip.
    explicit GpuClip(std::shared_ptr<const ClipSymbol> symbol);

    const std::shared_ptr<const ClipSymbol>& symbol() const { return symbol_; }
    int totalFrames() const { return symbol_->totalFrames(); }
    int currentFrame() const { return frame_; }
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);

    /// Starts the named sequence at its first frame, playing (or stopped there) and looping;
    /// false, with nothing changed, for a name the symbol does not have.
    bool setSequence(std::string_view name, bool play = true);
    /// The sequence being looped, or "".
    const std::string& currentSequence() const { return sequence_; }
    bool hasSequence(std::string_view name) const { return symbol_->sequence(name) != nullptr; }

    /// Moves on one frame as described above; the layer calls it on every GPU frame of a
    /// playing clip. Does nothing while stopped or disposed.
    void advance();

    void dispose() override;

private:
    void goTo(int frame);
    void applyFrame(int previous, bool initial);

    std::shared_ptr<const ClipSymbol> symbol_;
    /// The instance made for each placement, in placement order.
    std::vector<std::shared_ptr<GpuDisplayObject>> instances_;
    int frame_ = 1;
    bool playing_ = true;
    std::string sequence_;
    int sequenceFrom_ = 1;
    int sequenceTo_ = 1;
};

} // namespace rt::gpu
