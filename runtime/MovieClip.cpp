/*
 * Moves clips along their timelines. A shared pulse list holds weak references to clips with
 * something to do, and advanceTimelines() runs a clip's pending script or steps it by one frame.
 * Steps and jumps to another frame go through enterFrame(), which moves the playhead, brings the
 * placed children in line and then runs the frame's script. Listeners and scripts may move the
 * playhead again from inside, so each change raises generation_, and an outer step that finds it
 * raised leaves the rest to the inner one.
 */
#include "runtime/MovieClip.h"

#include "runtime/Log.h"

#include <algorithm>
#include <unordered_map>

namespace rt {

namespace {

/// Clips with something to do at the next pulse. Entries of clips that died or have nothing
/// left to do are dropped at the end of each pulse, so the list stays as short as the set of
/// clips that actually move.
std::vector<std::weak_ptr<EventDispatcher>>& pulseList() {
    static std::vector<std::weak_ptr<EventDispatcher>> list;
    return list;
}

/// Frame scripts that keep jumping into each other would otherwise overflow the stack; past
/// this depth a frame change is refused and reported.
constexpr int MAX_NESTED_FRAME_CHANGES = 64;
// Shared by all clips, since scripts of different clips can jump into each other on one stack.
int nestedFrameChanges = 0;

/// Sets a flag or counts a level for one scope, undone even when a script throws.
class ScopedCount final {
public:
    explicit ScopedCount(int& counter) : counter_(counter) { ++counter_; }
    ~ScopedCount() { --counter_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& counter_;
};

// Above zero while advanceTimelines() runs, so a call made from a script returns at once and
// cannot compact the list under the outer loop.
int pulsesRunning = 0;

} // namespace

MovieClip::MovieClip() : timeline_(Timeline::empty()) {}

MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    auto keepAlive = weak_from_this().lock();
    for (auto& p : placed_) {
        // An instance that code has moved to another parent stays there.
        if (auto instance = p.instance.lock(); instance && instance->parent() == this)
            removeChild(instance.get());
    }
    timeline_ = timeline ? std::move(timeline) : Timeline::empty();
    placed_.assign(timeline_->placements().size(), Placed{});
    currentFrame_ = 1;
    // Frame 1's script waits for the next pulse, so the code setting the timeline can still add a
    // script or jump elsewhere first.
    pendingScript_ = true;
    ++generation_;
    updatePlaced();
    ensureRegistered();
}

std::string MovieClip::currentLabel() const {
    const auto* label = timeline_->labelAtOrBefore(currentFrame_);
    return label ? label->name : std::string();
}

std::string MovieClip::currentFrameLabel() const {
    const auto* label = timeline_->labelOn(currentFrame_);
    return label ? label->name : std::string();
}

Timeline::Scene MovieClip::currentScene() const {
    return timeline_->sceneAt(currentFrame_);
}

void MovieClip::play() {
    playing_ = true;
    ensureRegistered();
}

void MovieClip::stop() {
    playing_ = false;
}

bool MovieClip::gotoAndPlay(int frame) {
    return gotoFrame(frame, true);
}
bool MovieClip::gotoAndStop(int frame) {
    return gotoFrame(frame, false);
}

bool MovieClip::gotoAndPlay(std::string_view label) {
    auto frame = timeline_->frameOfLabel(label);
    if (!frame) {
        Log::warning("gotoAndPlay: no frame labelled \"" + std::string(label) + "\" in \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*frame, true);
}

bool MovieClip::gotoAndStop(std::string_view label) {
    auto frame = timeline_->frameOfLabel(label);
    if (!frame) {
        Log::warning("gotoAndStop: no frame labelled \"" + std::string(label) + "\" in \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*frame, false);
}

namespace {

std::optional<int> frameInScene(const Timeline& timeline, int frame, std::string_view sceneName) {
    const auto* scene = timeline.findScene(sceneName);
    if (!scene)
        return std::nullopt;
    // Frames count from 1 within a scene: with firstFrame 11 and 5 frames, frame 3 gives 13, while
    // 9 is clamped to 5 and gives 15.
    return scene->firstFrame + std::clamp(frame, 1, scene->numFrames) - 1;
}

std::optional<int> labelInScene(const Timeline& timeline, std::string_view label,
                                std::string_view sceneName) {
    const auto* scene = timeline.findScene(sceneName);
    auto frame = timeline.frameOfLabel(label);
    // The label is looked up in the whole timeline, so one that resolves to a frame outside the
    // scene counts as not found.
    if (!scene || !frame || *frame < scene->firstFrame || *frame > scene->lastFrame())
        return std::nullopt;
    return frame;
}

} // namespace

bool MovieClip::gotoAndPlay(int frame, std::string_view scene) {
    auto target = frameInScene(*timeline_, frame, scene);
    if (!target) {
        Log::warning("gotoAndPlay: no scene \"" + std::string(scene) + "\" in \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*target, true);
}

bool MovieClip::gotoAndStop(int frame, std::string_view scene) {
    auto target = frameInScene(*timeline_, frame, scene);
    if (!target) {
        Log::warning("gotoAndStop: no scene \"" + std::string(scene) + "\" in \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*target, false);
}

bool MovieClip::gotoAndPlay(std::string_view label, std::string_view scene) {
    auto target = labelInScene(*timeline_, label, scene);
    if (!target) {
        Log::warning("gotoAndPlay: no label \"" + std::string(label) + "\" in scene \"" + std::string(scene) +
                     "\" of \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*target, true);
}

bool MovieClip::gotoAndStop(std::string_view label, std::string_view scene) {
    auto target = labelInScene(*timeline_, label, scene);
    if (!target) {
        Log::warning("gotoAndStop: no label \"" + std::string(label) + "\" in scene \"" + std::string(scene) +
                     "\" of \"" + name() + "\"");
        return false;
    }
    return gotoFrame(*target, false);
}

void MovieClip::nextFrame() {
    if (currentFrame_ < totalFrames())
        gotoFrame(currentFrame_ + 1, false);
    else
        stop();
}

void MovieClip::prevFrame() {
    if (currentFrame_ > 1)
        gotoFrame(currentFrame_ - 1, false);
    else
        stop();
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (frame < 1)
        return;
    // Slot 0 stays unused, so a frame number indexes the list directly.
    if (scripts_.size() <= std::size_t(frame))
        scripts_.resize(std::size_t(frame) + 1);
    scripts_[std::size_t(frame)] =
        script ? std::make_shared<const std::function<void()>>(std::move(script)) : nullptr;
    ensureRegistered();
}

bool MovieClip::gotoFrame(int frame, bool play) {
    // The destination's script may drop the last reference to this clip.
    auto keepAlive = weak_from_this().lock();
    // Set before the frame is entered, so a play() or stop() in the destination's script has the
    // last word.
    playing_ = play;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) {
        // Drops the script still owed to the frame being left: a clip sent to frame 5 before its
        // first pulse runs only frame 5's script.
        pendingScript_ = false;
        enterFrame(frame);
    }
    ensureRegistered();
    return true;
}

void MovieClip::enterFrame(int frame) {
    if (nestedFrameChanges >= MAX_NESTED_FRAME_CHANGES) {
        Log::error("frame scripts of \"" + name() + "\" keep changing frames; frame " +
                   std::to_string(frame) + " was not entered");
        return;
    }
    ScopedCount nesting(nestedFrameChanges);
    // Only a single step forward may rely on changesAt(); a jump, a step back or the wrap to frame
    // 1 can pass over changes on the frames between.
    const bool steppedOn = frame == currentFrame_ + 1;
    currentFrame_ = frame;
    const auto generation = ++generation_;
    // Most steps of a playing clip change no placed instance; those skip the walk over them.
    if (!steppedOn || timeline_->changesAt(frame))
        updatePlaced();
    // If a listener moved the playhead during updatePlaced(), the script of the frame already left
    // must not run.
    if (generation_ == generation)
        runScript(frame);
}

void MovieClip::updatePlaced() {
    const auto generation = generation_;
    const auto& placements = timeline_->placements();
    const int frame = currentFrame_;

    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto& p = placed_[i];
        if (!p.active || placements[i].covers(frame))
            continue;
        // Cleared before removeChild(), whose listeners may re-enter this method and must not find
        // the entry still placed.
        p.active = false;
        auto instance = p.instance.lock();
        p.instance.reset();
        if (instance && instance->parent() == this) {
            removeChild(instance.get());
            // A removal listener moved the playhead; that change has done the rest.
            if (generation_ != generation)
                return;
        }
    }

    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto& p = placed_[i];
        if (p.active || !placements[i].covers(frame))
            continue;
        // Stays set even when instantiate() gives nothing, so a placement is tried once per span,
        // not again on later frames of it.
        p.active = true;
        auto instance = placements[i].instantiate();
        if (!instance)
            continue;
        // Recorded before the insertion, so a frame change set off by it can find this instance
        // and remove it.
        p.instance = instance;
        insertPlaced(i, instance);
        if (generation_ != generation)
            return;
    }

    for (std::size_t i = 0; i < placements.size(); ++i) {
        if (!placed_[i].active || placements[i].keys.empty())
            continue;
        if (auto instance = placed_[i].instance.lock())
            Timeline::applyPose(*instance, placements[i].poseAt(frame));
    }
}

void MovieClip::insertPlaced(std::size_t index, const std::shared_ptr<DisplayObject>& instance) {
    // Above the highest placed instance of lower depth, which keeps code-added children that
    // lie above it where they are.
    std::unordered_map<const DisplayObject*, std::size_t> depthOf;
    // Placement order is depth order: inserting placement 1 into [placed 0, code-added, placed 2]
    // finds placed 0 and gives [placed 0, new, code-added, placed 2]. With nothing lower it goes
    // to the bottom.
    for (std::size_t i = 0; i < index; ++i) {
        if (auto other = placed_[i].instance.lock())
            depthOf.emplace(other.get(), i);
    }
    int at = 0;
    const auto& kids = children();
    for (int c = numChildren() - 1; c >= 0; --c) {
        if (depthOf.contains(kids[std::size_t(c)].get())) {
            at = c + 1;
            break;
        }
    }
    addChildAt(instance, at);
}

void MovieClip::runScript(int frame) {
    if (std::size_t(frame) >= scripts_.size() || !scripts_[std::size_t(frame)])
        return;
    // A copy, so a script that replaces itself finishes running.
    Script script = scripts_[std::size_t(frame)];
    (*script)();
}

void MovieClip::ensureRegistered() {
    if (registered_ || !needsPulse())
        return;
    auto self = weak_from_this();
    // No shared_ptr owns the clip, as during construction; registered_ stays false, so a later
    // play() or jump can try again.
    if (self.expired())
        return;
    pulseList().push_back(std::move(self));
    registered_ = true;
}

void MovieClip::advanceTimelines() {
    if (pulsesRunning > 0)
        return;
    ScopedCount running(pulsesRunning);
    auto& list = pulseList();
    // Clips registered during the pulse lie past this count and wait for the next one. The loop
    // uses indexes because the list may reallocate as it grows.
    const std::size_t due = list.size();
    for (std::size_t i = 0; i < due; ++i) {
        auto held = list[i].lock();
        if (!held)
            continue;
        auto* clip = static_cast<MovieClip*>(held.get());
        if (clip->pendingScript_) {
            // Cleared before the run, so that a script which sets a new timeline keeps the pending
            // mark this makes.
            clip->pendingScript_ = false;
            clip->runScript(clip->currentFrame_);
        } else if (clip->playing_ && clip->totalFrames() > 1) {
            clip->enterFrame(clip->currentFrame_ < clip->totalFrames() ? clip->currentFrame_ + 1 : 1);
        }
    }
    // Compacts in place, including clips added during the pulse. A living clip that is dropped has
    // registered_ cleared, or it could not register again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto held = list[i].lock();
        if (!held)
            continue;
        auto* clip = static_cast<MovieClip*>(held.get());
        if (clip->needsPulse())
            list[kept++] = list[i];
        else
            clip->registered_ = false;
    }
    list.resize(kept);
}

} // namespace rt
