#pragma once

#include "runtime/Sprite.h"
#include "runtime/Timeline.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class SymbolSpace;

/// A sprite with a timeline: frames numbered from 1 across all scenes, labels, scenes, frame
/// scripts and instances placed on frame spans (see Timeline and docs/symbols.md).
///
/// Frame changes. Every change of frame (a goto, nextFrame / prevFrame, or the pulse) first
/// brings the placed instances up to date: instances whose span no longer covers the playhead
/// are removed, those whose span begins to cover it are made fresh from their symbol and
/// inserted at their depth, instances that stay within their span are kept as they are (keyed
/// ones are re-posed). Then the frame's script runs, before the call returns. A script that
/// itself goes to another frame leaves everything to that inner goto: its frame's script runs
/// and the outer change does nothing more. Going to the frame the clip is on changes nothing
/// but the playing state. Children added by code are never touched by frame changes.
///
/// Playing. A clip starts out playing. At each frame pulse (`advanceTimelines`, called by the
/// frame loop) every playing clip with more than one frame enters its next frame, looping from
/// the last frame to the first, and runs that frame's script; a `stop()` in the script stops
/// it there. Clips play wherever they are, on the stage or off it, as long as someone holds
/// them. A new clip is on frame 1 without having run its script: that script runs at the first
/// pulse after the clip got its timeline (it is dropped when code sends the clip to another
/// frame before that), and the clip moves on from the pulse after.
///
/// Ownership: a frame script belongs to its clip and may capture the clip itself by plain
/// pointer; anything else it reaches it captures weakly. The pulse keeps a clip alive while
/// the clip's own script runs, so a script may remove its clip from its parent.
///
/// Out of range: goto frame numbers are clamped to the frames (of the scene when one is
/// named); an unknown label or scene changes nothing and the goto returns false.
class MovieClip : public Sprite {
public:
    MovieClip();
    ~MovieClip() override;

    /// Gives the clip its frames (the library does this right after making the clip), resets
    /// the playhead to frame 1 and makes the instances placed there. Placed instances of an
    /// earlier timeline are removed; children added by code stay.
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }
    /// The linkage name of the library symbol the clip was made from; "" for a clip made by
    /// code.
    const std::string& linkage() const { return linkage_; }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return timeline_->totalFrames(); }
    /// The label of the latest labelled frame at or before the playhead within the current
    /// scene, or "" (as the phone runtime reports it).
    std::string currentLabel() const;
    /// The label of the current frame itself, or "".
    std::string currentFrameLabel() const;
    Timeline::Scene currentScene() const;
    const std::vector<Timeline::Scene>& scenes() const { return timeline_->scenes(); }
    const std::vector<Timeline::Label>& labels() const { return timeline_->labels(); }
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    /// A frame number counts across all scenes; with a scene it counts within that scene.
    bool gotoAndPlay(int frame);
    bool gotoAndPlay(std::string_view label);
    bool gotoAndPlay(int frame, std::string_view scene);
    bool gotoAndPlay(std::string_view label, std::string_view scene);
    bool gotoAndStop(int frame);
    bool gotoAndStop(std::string_view label);
    bool gotoAndStop(int frame, std::string_view scene);
    bool gotoAndStop(std::string_view label, std::string_view scene);
    /// One frame on (not past the last) or back (not before the first), and stop.
    void nextFrame();
    void prevFrame();

    /// Sets the script of a frame (counted across all scenes), replacing any earlier one; an
    /// empty function removes it. Scripts may be added before the timeline is set.
    void addFrameScript(int frame, std::function<void()> script);

    /// The frame pulse of every timeline: runs the pending first-frame scripts of new clips and
    /// moves every playing clip on by one frame, in the order the clips first needed a pulse.
    /// Clips made during the pulse wait for the next one. A call from inside a pulse does
    /// nothing. The frame loop calls it in the display-list phase.
    static void advanceTimelines();

protected:
    /// Called by the library once it has set the timeline of a clip bound to a class and made
    /// its first frame's children: the place for the work that needs the named children.
    virtual void symbolReady() {}

private:
    friend class SymbolSpace;

    struct Placed {
        bool active = false;
        std::weak_ptr<DisplayObject> instance;
    };
    using Script = std::shared_ptr<const std::function<void()>>;

    bool gotoFrame(int frame, bool play);
    /// Moves the playhead, updates the placed instances and runs the frame's script.
    void enterFrame(int frame);
    void updatePlaced();
    void insertPlaced(std::size_t index, const std::shared_ptr<DisplayObject>& instance);
    void runScript(int frame);
    /// Joins the pulse's list when there is something to do at the next pulse.
    void ensureRegistered();
    bool needsPulse() const { return pendingScript_ || (playing_ && totalFrames() > 1); }

    std::shared_ptr<const Timeline> timeline_;
    int currentFrame_ = 1;
    bool playing_ = true;
    std::string linkage_;
    bool pendingScript_ = true;
    bool registered_ = false;
    /// Bumped by every frame change, so an update interrupted by a nested one stops.
    std::uint64_t generation_ = 0;
    std::vector<Placed> placed_;
    /// Indexed by frame; slot 0 unused.
    std::vector<Script> scripts_;
};

} // namespace rt
