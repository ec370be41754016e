/*
 * Brings a symbol's frame data into order once, in the constructor, so that the lookups by
 * sequence name and by stop frame can stay simple.
 */
#include "runtime/gpu/ClipSymbol.h"

#include <algorithm>

namespace rt::gpu {

// stops_ has one slot more than there are frames, so a frame number indexes it directly and slot 0
// stays false.
ClipSymbol::ClipSymbol(std::string id, int totalFrames, std::vector<Sequence> sequences,
                       std::vector<int> stops, std::vector<Placement> placements, std::string linkage)
    : id_(std::move(id)), linkage_(std::move(linkage)), totalFrames_(std::max(1, totalFrames)),
      sequences_(std::move(sequences)), stops_(std::size_t(totalFrames_) + 1, false),
      placements_(std::move(placements)) {
    auto clampFrame = [this](int f) { return std::clamp(f, 1, totalFrames_); };
    for (auto& s : sequences_) {
        s.from = clampFrame(s.from);
        // With 10 frames, a sequence 12..3 becomes 10..10.
        s.to = std::max(s.from, clampFrame(s.to));
    }
    for (int f : stops) {
        if (f >= 1 && f <= totalFrames_)
            stops_[std::size_t(f)] = true;
    }
    for (auto& p : placements_) {
        p.from = clampFrame(p.from);
        p.to = std::max(p.from, clampFrame(p.to));
        std::stable_sort(p.keys.begin(), p.keys.end(),
                         [](const Key& a, const Key& b) { return a.frame < b.frame; });
    }
}

// Null for an unknown name; otherwise the pointer is into sequences_ and must not outlive the
// symbol.
const ClipSymbol::Sequence* ClipSymbol::sequence(std::string_view name) const {
    for (const auto& s : sequences_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool ClipSymbol::stopsAt(int frame) const {
    return frame >= 1 && frame <= totalFrames_ && stops_[std::size_t(frame)];
}

} // namespace rt::gpu
