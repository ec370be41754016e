#include "runtime/render/CoverageMask.h"

#include <algorithm>

namespace rt::render {

void CoverageMask::clear() {
    runs_.clear();
    values_.clear();
    bounds_ = {};
}

void CoverageMask::grow(int y, int x0, int count) {
    if (runs_.empty()) {
        bounds_ = {x0, y, x0 + count, y + 1};
        return;
    }
    bounds_ = {std::min(bounds_.left, x0), std::min(bounds_.top, y), std::max(bounds_.right, x0 + count),
               std::max(bounds_.bottom, y + 1)};
}

void CoverageMask::row(int y, int x0, int count, const float* coverage) {
    grow(y, x0, count);
    runs_.push_back({y, x0, count, -1.0f, static_cast<std::uint32_t>(values_.size())});
    values_.insert(values_.end(), coverage, coverage + count);
}

void CoverageMask::span(int y, int x0, int count, float coverage) {
    grow(y, x0, count);
    runs_.push_back({y, x0, count, coverage, 0});
}

void CoverageMask::replay(SpanSink& sink) const {
    for (const Run& r : runs_) {
        if (r.value < 0)
            sink.row(r.y, r.x0, r.count, values_.data() + r.offset);
        else
            sink.span(r.y, r.x0, r.count, r.value);
    }
}

std::size_t CoverageMask::byteSize() const {
    return runs_.size() * sizeof(Run) + values_.size() * sizeof(float);
}

} // namespace rt::render
