/*
 * Turns a Definition into an immutable frame table that clips can share, and makes the placed
 * instances. The constructor settles the frame count first, since the later range checks and the
 * change table depend on it, then builds scenes, labels and placements, throwing at the first
 * contradiction. Labels end up sorted by frame, which lets the label lookups stop early.
 */
#include "runtime/Timeline.h"

#include "runtime/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace rt {

std::shared_ptr<DisplayObject> Timeline::Placement::instantiate() const {
    if (!make)
        return nullptr;
    auto object = make();
    if (!object)
        return nullptr;
    object->setName(name);
    // The pose is that of the span's first frame, whatever frame the playhead is on.
    applyPose(*object, poseAt(from));
    if (!mouse) {
        object->setMouseEnabled(false);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get()))
            container->setMouseChildren(false);
    }
    return object;
}

void Timeline::applyPose(DisplayObject& object, const Pose& pose) {
    pose.applyTo(object);
}

Timeline::Timeline() : Timeline(Definition{}) {}

Timeline::Timeline(Definition definition) {
    int sceneTotal = 0;
    for (const auto& [name, count] : definition.scenes) {
        if (count < 1)
            throw std::invalid_argument("scene \"" + name + "\" has no frames");
        sceneTotal += count;
    }
    int total = definition.totalFrames;
    // A positive count wins, then the scenes' total, then the furthest frame named: a label on 5
    // and a span from 3 to 12 give 12.
    if (total <= 0) {
        total = sceneTotal;
        if (total == 0) {
            total = 1;
            for (const auto& label : definition.labels)
                total = std::max(total, label.frame);
            for (const auto& p : definition.placements) {
                total = std::max({total, p.from, p.to});
                for (const auto& key : p.keys)
                    total = std::max(total, key.frame);
            }
        }
    }
    if (!definition.scenes.empty() && sceneTotal != total)
        throw std::invalid_argument("the scenes hold " + std::to_string(sceneTotal) +
                                    " frames, the timeline " + std::to_string(total));
    totalFrames_ = total;

    if (definition.scenes.empty()) {
        scenes_.push_back({"Scene 1", 1, total});
    } else {
        std::unordered_set<std::string> seen;
        // Scenes follow each other without gaps: counts of 10 and 20 become frames 1 to 10 and 11
        // to 30.
        int first = 1;
        for (auto& [name, count] : definition.scenes) {
            if (!seen.insert(name).second)
                throw std::invalid_argument("scene \"" + name + "\" is named twice");
            scenes_.push_back({std::move(name), first, count});
            first += count;
        }
    }

    for (auto& label : definition.labels) {
        if (label.frame < 1 || label.frame > total)
            throw std::invalid_argument("label \"" + label.name + "\" is outside the frames");
        if (!labelFrames_.emplace(label.name, label.frame).second)
            throw std::invalid_argument("label \"" + label.name + "\" is named twice");
        labels_.push_back(std::move(label));
    }
    // Labels sharing a frame keep their given order, so labelOn finds the first of them and
    // labelAtOrBefore the last.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const Label& a, const Label& b) { return a.frame < b.frame; });

    // Slot 0 is unused, and a span ending on the last frame marks the slot after it: 10 frames
    // need slots up to 11.
    changes_.assign(std::size_t(total) + 2, false);
    for (auto& p : definition.placements) {
        if (p.from < 1 || p.to > total || p.from > p.to)
            throw std::invalid_argument("the span of \"" + p.name + "\" is outside the frames");
        std::stable_sort(p.keys.begin(), p.keys.end(),
                         [](const Key& a, const Key& b) { return a.frame < b.frame; });
        // A span from 3 to 5 marks 3, where it appears, and 6, where it is gone. With keys 4 and 5
        // are marked too, since the pose may differ on each frame.
        changes_[std::size_t(p.from)] = true;
        changes_[std::size_t(p.to) + 1] = true;
        if (!p.keys.empty())
            std::fill(changes_.begin() + p.from, changes_.begin() + p.to + 1, true);
    }
    placements_ = std::move(definition.placements);
    std::stable_sort(placements_.begin(), placements_.end(),
                     [](const Placement& a, const Placement& b) { return a.layer < b.layer; });
}

const std::shared_ptr<const Timeline>& Timeline::empty() {
    // Built once, on first use, and then shared by all callers.
    static const std::shared_ptr<const Timeline> none = std::make_shared<const Timeline>();
    return none;
}

std::optional<int> Timeline::frameOfLabel(std::string_view name) const {
    auto it = labelFrames_.find(std::string(name));
    if (it == labelFrames_.end())
        return std::nullopt;
    return it->second;
}

const Timeline::Scene* Timeline::findScene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene.name == name)
            return &scene;
    return nullptr;
}

const Timeline::Scene& Timeline::sceneAt(int frame) const {
    // Scenes are in frame order, so the first one ending at or after `frame` holds it. Frames
    // below 1 fall to the first scene, those past the end to the last.
    for (const auto& scene : scenes_)
        if (frame <= scene.lastFrame())
            return scene;
    return scenes_.back();
}

const Timeline::Label* Timeline::labelOn(int frame) const {
    for (const auto& label : labels_) {
        if (label.frame == frame)
            return &label;
        if (label.frame > frame)
            break;
    }
    return nullptr;
}

const Timeline::Label* Timeline::labelAtOrBefore(int frame) const {
    // Labels of earlier scenes do not count: with scenes 1 to 10 and 11 to 30 and a single label
    // on 8, frame 12 gives null.
    const int sceneStart = sceneAt(frame).firstFrame;
    const Label* found = nullptr;
    for (const auto& label : labels_) {
        if (label.frame > frame)
            break;
        if (label.frame >= sceneStart)
            found = &label;
    }
    return found;
}

} // namespace rt
