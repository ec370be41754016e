/*
 * Keeps finished offscreen layers in a hash map, under a key that holds a hash of the object's
 * drawing state and its place on the device. A lookup marks its entry as used in the current
 * frame; after a miss, a newly drawn layer can be offered for keeping. Ending the frame advances
 * the counter that entries age by and frees old ones, so it has to be called once per frame.
 */
#include "runtime/render/LayerCache.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/render/ShapeGeometry.h"

#include <bit>
#include <string_view>

namespace rt::render {

namespace {

constexpr std::uint64_t kKeepFrames = 3;

class Hash final {
public:
    // Each value is folded into the state left by the previous ones, so order counts. Callers cast
    // integers because a plain int would be ambiguous between these overloads.
    void add(std::uint64_t v) { h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }
    // Zero and negative zero compare equal, so they must also hash alike for equal keys to meet.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 0xB001u : 0xB000u)); }
    void add(std::string_view s) {
        add(static_cast<std::uint64_t>(s.size()));
        // This hash may differ between runs and libraries, so fingerprints are not fit for
        // storing.
        add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s)));
    }
    void add(const Matrix& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            add(v);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Declared early because masks and objects hash each other in turn; the recursion ends only if no
// mask or child leads back to an object being hashed.
void addObject(Hash& h, const DisplayObject& object);

void addMask(Hash& h, const DisplayObject& owner) {
    const DisplayObject* mask = owner.mask().get();
    h.add(mask != nullptr);
    if (!mask)
        return;
    // A mask is drawn in its own place on the tree, wherever that is.
    h.add(mask->concatenatedMatrix());
    // The owner's place counts as well: moving either one alone changes where they overlap.
    h.add(owner.concatenatedMatrix());
    addObject(h, *mask);
}

void addObject(Hash& h, const DisplayObject& object) {
    h.add(object.visible());
    h.add(object.alpha());
    h.add(object.isMask());
    h.add(object.matrix());
    // Counts go in before lists, so values cannot pass from one list to the next unnoticed.
    h.add(static_cast<std::uint64_t>(object.filters().size()));
    for (const ColorMatrixFilter& filter : object.filters())
        for (double v : filter.matrix())
            h.add(v);
    addMask(h, object);
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        h.add(ShapeGeometry::fingerprint(shape->graphics()));
    } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        // The address tells bitmaps apart; the version below tells apart states of the same one.
        h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data.get())));
        h.add(bitmap->smoothing());
        if (data) {
            h.add(data->version());
            h.add(static_cast<std::uint64_t>(data->width()) << 32 |
                  static_cast<std::uint32_t>(data->height()));
        }
    } else if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        h.add(field->boxWidth());
        h.add(field->boxHeight());
        h.add(field->background());
        h.add(static_cast<std::uint64_t>(field->backgroundColor()));
        h.add(field->border());
        h.add(static_cast<std::uint64_t>(field->borderColor()));
        const TextFormat& format = field->getTextFormat();
        h.add(std::string_view(format.font.value_or("")));
        h.add(format.size.value_or(-1));
        // The fallback lies just above 0xFFFFFF, so an unset colour differs from every 24-bit one.
        h.add(static_cast<std::uint64_t>(format.color.value_or(0x1000000u)));
        h.add(format.bold.value_or(false));
        for (const TextField::Line& line : field->lines()) {
            h.add(std::string_view(line.text));
            h.add(line.x);
            h.add(line.y);
            h.add(line.ascent);
        }
    }
    // Kept apart from the chain above so that an object that is both sprite and container adds its
    // own graphics and its children.
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object))
        h.add(ShapeGeometry::fingerprint(sprite->graphics()));
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        h.add(static_cast<std::uint64_t>(container->children().size()));
        for (const auto& child : container->children())
            addObject(h, *child);
    }
}

} // namespace

std::uint64_t LayerCache::fingerprint(const DisplayObject& object) {
    Hash h;
    addObject(h, object);
    return h.value();
}

std::size_t LayerCache::KeyHash::operator()(const Key& k) const {
    Hash h;
    h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.object)));
    h.add(k.fingerprint);
    h.add(k.toDevice);
    h.add(k.maskToDevice);
    for (const PixelRect& r : {k.area, k.clip})
        for (int v : {r.left, r.top, r.right, r.bottom})
            h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    h.add(static_cast<std::uint64_t>(k.canvasWidth) << 32 | static_cast<std::uint32_t>(k.canvasHeight));
    return static_cast<std::size_t>(h.value());
}

const Canvas* LayerCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    it->second.lastUsed = frame_;
    ++reused_;
    // The canvas stays valid until endFrame drops its entry; adding other layers does not move it.
    return it->second.layer.get();
}

std::unique_ptr<Canvas> LayerCache::keep(const Key& key, std::unique_ptr<Canvas> layer) {
    const std::size_t bytes = static_cast<std::size_t>(layer->width()) * layer->height() * sizeof(Pixel);
    // Nothing is evicted to make room. Under the default budget four 1920 x 1080 layers fit and a
    // fifth goes back to the caller, who then still owns it; null means the cache took it.
    if (bytes_ + bytes > budget_ || entries_.contains(key))
        return layer;
    bytes_ += bytes;
    entries_.emplace(key, Entry{std::move(layer), frame_});
    return nullptr;
}

void LayerCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) {
        // An entry last used in frame 10 survives while frame_ is at most 13 and goes when it
        // reaches 14.
        if (item.second.lastUsed + kKeepFrames >= frame_)
            return false;
        // Must match the size counted in keep, and is read while the layer still exists.
        bytes_ -= static_cast<std::size_t>(item.second.layer->width()) * item.second.layer->height() *
                  sizeof(Pixel);
        return true;
    });
}

} // namespace rt::render
