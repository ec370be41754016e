/*
 * Turns the coverage of one sweep into a list of runs and sends them on later to another sink.
 * Both recording methods widen the bounds and append a run; per-pixel rows also append to one
 * shared weight array, where the run's offset finds them again.
 */
#include "runtime/render/CoverageMask.h"

#include <algorithm>
#include <iterator>

namespace rt::render {

namespace {

/// The weight the canvas blends a coverage with (see Canvas), and back to a coverage that
/// gives that weight again.
std::uint16_t weightOf(float coverage) {
    constexpr float kFull = 1.0f - 1.0f / 512;
    // Coverage slightly above 1 stops at 256 here, so no weight can equal the marker kRow.
    if (coverage >= kFull)
        return 256;
    return coverage > 0 ? static_cast<std::uint16_t>(coverage * 256.0f + 0.5f) : 0;
}

float coverageOf(std::uint16_t weight) {
    // Exact in a float, so weightOf gives the same weight back: 128 becomes 0.5, then 128 again.
    return static_cast<float>(weight) / 256.0f;
}

} // namespace

void CoverageMask::clear() {
    runs_.clear();
    weights_.clear();
    bounds_ = {};
}

void CoverageMask::grow(int y, int x0, int count) {
    // An empty list marks the first run, so callers must grow before they push.
    if (runs_.empty()) {
        bounds_ = {x0, y, x0 + count, y + 1};
        return;
    }
    bounds_ = {std::min(bounds_.left, x0), std::min(bounds_.top, y), std::max(bounds_.right, x0 + count),
               std::max(bounds_.bottom, y + 1)};
}

void CoverageMask::row(int y, int x0, int count, const float* coverage) {
    grow(y, x0, count);
    runs_.push_back({y, x0, count, kRow, static_cast<std::uint32_t>(weights_.size())});
    std::transform(coverage, coverage + count, std::back_inserter(weights_), weightOf);
}

void CoverageMask::span(int y, int x0, int count, float coverage) {
    grow(y, x0, count);
    runs_.push_back({y, x0, count, weightOf(coverage), 0});
}

void CoverageMask::replay(SpanSink& sink) const {
    for (const Run& r : runs_) {
        if (r.weight == kRow) {
            // The buffer is shared by all rows, so the sink's pointer holds only until the next
            // one.
            replayed_.resize(static_cast<std::size_t>(r.count));
            std::transform(weights_.begin() + r.offset, weights_.begin() + r.offset + r.count,
                           replayed_.begin(), coverageOf);
            sink.row(r.y, r.x0, r.count, replayed_.data());
        } else {
            sink.span(r.y, r.x0, r.count, coverageOf(r.weight));
        }
    }
}

std::size_t CoverageMask::byteSize() const {
    return runs_.size() * sizeof(Run) + weights_.size() * sizeof(std::uint16_t);
}

} // namespace rt::render
