/*
 * Maps each bitmap's address to its converted texture, and ages entries by a frame counter that
 * ending the frame advances.
 */
#include "runtime/render/TextureCache.h"

#include "runtime/BitmapData.h"

namespace rt::render {

namespace {
constexpr std::uint64_t kKeepFrames = 3;
}

const Texture& TextureCache::get(const std::shared_ptr<BitmapData>& data) {
    // A new entry has an empty source, which never counts as the same, so it is converted at once.
    // The bitmap is dereferenced and must not be null.
    Entry& entry = entries_[data.get()];
    // The address may belong to a dead bitmap's successor: compare the owner too.
    const bool same =
        !entry.source.owner_before(data) && !data.owner_before(entry.source) && !entry.source.expired();
    if (!same || entry.version != data->version() || entry.texture.width() != data->width() ||
        entry.texture.height() != data->height()) {
        entry.source = data;
        entry.version = data->version();
        entry.texture = Texture::fromBitmapData(*data);
        ++conversions_;
    }
    entry.lastUsed = frame_;
    return entry.texture;
}

void TextureCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) {
        return item.second.source.expired() || item.second.lastUsed + kKeepFrames < frame_;
    });
}

} // namespace rt::render
