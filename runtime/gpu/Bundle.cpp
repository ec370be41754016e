/*
 * Looks up symbols and textures by name in three maps filled at construction, and builds clips
 * from the symbols found. A clip receives shared ownership of its symbol, and an unknown name
 * gives null. dispose() tells the textures to free themselves but leaves them in the map, so
 * texture() still returns them afterwards.
 */
#include "runtime/gpu/Bundle.h"

#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/Texture.h"

namespace rt::gpu {

namespace {

// The names come out in the map's sorted order.
template <class Map> std::vector<std::string> namesOf(const Map& map) {
    std::vector<std::string> names;
    names.reserve(map.size());
    for (const auto& [name, value] : map)
        names.push_back(name);
    return names;
}

template <class Map> typename Map::mapped_type find(const Map& map, std::string_view name) {
    // The maps use a transparent comparator, so a string_view is looked up without building a
    // std::string.
    const auto it = map.find(name);
    // The mapped types are shared pointers, so nullptr becomes an empty one.
    return it == map.end() ? nullptr : it->second;
}

} // namespace

Bundle::Bundle(SymbolMap timelines, SymbolMap linkages, TextureMap textures)
    : timelines_(std::move(timelines)), linkages_(std::move(linkages)), textures_(std::move(textures)) {}

std::shared_ptr<const ClipSymbol> Bundle::timeline(std::string_view name) const {
    return find(timelines_, name);
}

std::shared_ptr<const ClipSymbol> Bundle::symbolByLinkage(std::string_view linkage) const {
    return find(linkages_, linkage);
}

std::shared_ptr<Texture> Bundle::texture(std::string_view name) const {
    return find(textures_, name);
}

std::shared_ptr<GpuClip> Bundle::createTimeline(std::string_view name) const {
    auto symbol = timeline(name);
    return symbol ? std::make_shared<GpuClip>(std::move(symbol)) : nullptr;
}

std::shared_ptr<GpuClip> Bundle::createSymbol(std::string_view linkage) const {
    auto symbol = symbolByLinkage(linkage);
    return symbol ? std::make_shared<GpuClip>(std::move(symbol)) : nullptr;
}

std::vector<std::string> Bundle::timelineNames() const {
    return namesOf(timelines_);
}
std::vector<std::string> Bundle::linkageNames() const {
    return namesOf(linkages_);
}
std::vector<std::string> Bundle::textureNames() const {
    return namesOf(textures_);
}

void Bundle::dispose() {
    for (auto& [name, texture] : textures_)
        texture->dispose();
}

} // namespace rt::gpu
