#pragma once

#include "runtime/Pose.h"
#include "runtime/PoseKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::gpu {

class Texture;

/// One timeline of an animation bundle: its frame count, named sequences, stop frames and the
/// instances placed on frame spans. Frames count from 1.
///
/// Immutable once built and shared (std::shared_ptr<const ClipSymbol>) by every clip made from
/// it and by the symbols that place it; each GpuClip keeps its own playhead and instances. The
/// bundle reader builds symbols from an archive; tests build them by hand. A symbol holds the
/// textures and nested symbols it places, so clips made from it need nothing else.
class ClipSymbol final {
public:
    /// Where and how an instance sits in its parent clip. Rotation in radians.
    using Pose = rt::Pose;

    /// The full pose of a keyed instance at one frame; between keys values blend linearly,
    /// visibility switches at the key.
    using Key = rt::PoseKey;

    /// A named run of frames [from, to] that a clip can loop.
    struct Sequence {
        std::string name;
        int from = 1;
        int to = 1;
    };

    enum class Kind { Image, Clip, Quad };

    /// One instance, on the current frame while the playhead is within [from, to].
    struct Placement {
        Kind kind = Kind::Image;
        std::string name;
        int from = 1;
        int to = 1;
        Pose pose;
        /// Sorted by frame; empty means the timeline never moves the instance once made.
        std::vector<Key> keys;
        bool touchable = true;
        /// Image: the texture and the local point of it that sits at the instance's origin.
        std::shared_ptr<Texture> texture;
        double pivotX = 0.0;
        double pivotY = 0.0;
        /// Clip: the symbol, and whether the nested clip starts out playing.
        std::shared_ptr<const ClipSymbol> symbol;
        bool playing = true;
        /// Quad: size and colour 0xRRGGBB.
        double width = 0.0;
        double height = 0.0;
        std::uint32_t color = 0xFFFFFF;

        bool covers(int frame) const { return from <= frame && frame <= to; }
        /// The keyed blend at `frame`, or the placed pose without keys.
        Pose poseAt(int frame) const { return Key::at(keys, frame, pose); }
    };

    /// `totalFrames` is at least 1; sequences, stops and spans must lie within it (the reader
    /// checks archives; hand-made symbols are clamped).
    ClipSymbol(std::string id, int totalFrames, std::vector<Sequence> sequences, std::vector<int> stops,
               std::vector<Placement> placements, std::string linkage = {});

    /// The symbol's name inside its bundle.
    const std::string& id() const { return id_; }
    /// The linkage name clips are made by, or "".
    const std::string& linkage() const { return linkage_; }
    int totalFrames() const { return totalFrames_; }
    const std::vector<Sequence>& sequences() const { return sequences_; }
    /// Null for an unknown name.
    const Sequence* sequence(std::string_view name) const;
    /// Whether a clip playing through its frames stops when it reaches `frame`.
    bool stopsAt(int frame) const;
    /// Bottom first.
    const std::vector<Placement>& placements() const { return placements_; }

private:
    std::string id_;
    std::string linkage_;
    int totalFrames_;
    std::vector<Sequence> sequences_;
    std::vector<bool> stops_; // indexed by frame
    std::vector<Placement> placements_;
};

} // namespace rt::gpu
