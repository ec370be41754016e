#pragma once

#include "runtime/Pose.h"
#include "runtime/PoseKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class DisplayObject;

/// What a clip's frames hold: the frame count, labels, scenes and the instances placed on
/// frame spans. Frames count from 1 across all scenes.
///
/// Immutable once built and shared (std::shared_ptr<const Timeline>) by every instance of a
/// symbol; each clip keeps its own playhead and instances. The library builds timelines from
/// its files; tests build them by hand.
class Timeline final {
public:
    struct Scene {
        std::string name;
        int firstFrame = 1;
        int numFrames = 1;
        int lastFrame() const { return firstFrame + numFrames - 1; }
    };

    struct Label {
        std::string name;
        int frame = 1;
    };

    /// Where and how an instance sits in its parent; rotation in degrees.
    using Pose = rt::Pose;

    /// The pose of a timeline-driven instance at one frame; frames between keys blend
    /// linearly (visibility switches at the key).
    using Key = PoseKey;

    /// One instance on a layer, alive while the playhead is within [from, to].
    struct Placement {
        int layer = 0;
        int from = 1;
        int to = 1;
        std::string name;
        Pose pose;
        /// False: the instance (and, for a container, its children) takes no presses.
        bool mouse = true;
        /// Sorted by frame; empty means the timeline never touches the instance once made.
        std::vector<Key> keys;
        /// Makes a fresh instance; may give null (the symbol is missing), and the placement
        /// then stays empty until its span is entered again.
        std::function<std::shared_ptr<DisplayObject>()> make;

        bool covers(int frame) const { return from <= frame && frame <= to; }
        /// The pose at `frame`: the keyed blend, or the placed pose without keys.
        Pose poseAt(int frame) const { return PoseKey::at(keys, frame, pose); }
        /// A fresh instance named and posed as placed, or null.
        std::shared_ptr<DisplayObject> instantiate() const;
    };

    /// What a timeline is made from. Scenes are given as names with frame counts in order.
    struct Definition {
        /// 0: the scenes' total, else the last frame a label, span or key names, else 1.
        int totalFrames = 0;
        std::vector<std::pair<std::string, int>> scenes;
        std::vector<Label> labels;
        /// In depth order within a layer: earlier ones lie beneath later ones.
        std::vector<Placement> placements;
    };

    /// Puts an instance where a pose says.
    static void applyPose(DisplayObject& object, const Pose& pose);

    /// A single empty frame in one scene, "Scene 1".
    Timeline();
    /// Checks and completes the definition: throws std::invalid_argument for scenes that do
    /// not add up to the frame count, a scene of no frames, a repeated label or scene name, a
    /// label outside the frames, or a span that is empty or outside the frames.
    explicit Timeline(Definition definition);

    /// The timeline of clips that have none of their own.
    static const std::shared_ptr<const Timeline>& empty();

    int totalFrames() const { return totalFrames_; }
    const std::vector<Scene>& scenes() const { return scenes_; }
    /// Sorted by frame.
    const std::vector<Label>& labels() const { return labels_; }
    /// Sorted by depth: layer, then order within the layer.
    const std::vector<Placement>& placements() const { return placements_; }

    std::optional<int> frameOfLabel(std::string_view name) const;
    const Scene* findScene(std::string_view name) const;
    /// The scene holding `frame` (clamped to the frames).
    const Scene& sceneAt(int frame) const;
    /// The label placed exactly on `frame`, or null.
    const Label* labelOn(int frame) const;
    /// The label of the latest labelled frame at or before `frame` within its scene, or null.
    const Label* labelAtOrBefore(int frame) const;

    /// Whether stepping from `frame - 1` to `frame` can change the placed instances: a span
    /// begins or ends there, or a keyed instance lives there.
    bool changesAt(int frame) const {
        return frame >= 1 && frame <= totalFrames_ && changes_[std::size_t(frame)];
    }

private:
    int totalFrames_ = 1;
    std::vector<Scene> scenes_;
    std::vector<Label> labels_;
    std::unordered_map<std::string, int> labelFrames_;
    std::vector<Placement> placements_;
    /// Indexed by frame (slot 0 unused).
    std::vector<bool> changes_;
};

} // namespace rt
