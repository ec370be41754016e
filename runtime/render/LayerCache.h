#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/Canvas.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rt {
class DisplayObject;
}

namespace rt::render {

/// Still offscreen layers (objects drawn with colour filters or a mask) kept as their finished
/// pixels, filtered and cut, at screen scale: a still greyed-out button is composited, not
/// drawn, filtered and masked again every frame.
///
/// A layer is found again only for the same object with the same fingerprint (everything that
/// decides how its subtree and its mask draw: contents, transforms, alphas, visibility,
/// filters, texts, bitmap versions), the same place on the device and the same canvas size and
/// clip; any change of those draws it anew. Entries not used for a few frames go at `endFrame`;
/// the kept pixels are bounded by memory. One thread only.
class LayerCache final {
public:
    struct Key {
        const DisplayObject* object;
        std::uint64_t fingerprint;
        Matrix toDevice;
        Matrix maskToDevice;
        PixelRect area;
        PixelRect clip;
        int canvasWidth;
        int canvasHeight;
        bool operator==(const Key&) const = default;
    };

    explicit LayerCache(std::size_t budgetBytes = 32u << 20) : budget_(budgetBytes) {}

    /// Everything about `object` and its subtree that changes how they draw.
    static std::uint64_t fingerprint(const DisplayObject& object);

    /// The finished layer kept for `key`, or null.
    const Canvas* find(const Key& key);
    /// Keeps a finished layer; gives it back when it does not fit the budget.
    std::unique_ptr<Canvas> keep(const Key& key, std::unique_ptr<Canvas> layer);
    void endFrame();

    std::size_t cachedLayers() const { return entries_.size(); }
    /// How many times a kept layer was composited instead of drawn (for tests and benchmarks).
    std::uint64_t reused() const { return reused_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::unique_ptr<Canvas> layer;
        std::uint64_t lastUsed = 0;
    };

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t reused_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

} // namespace rt::render
