#pragma once

#include "runtime/gpu/ClipSymbol.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::gpu {

class GpuClip;
class Texture;

/// A converted animation bundle: named timelines, symbols reachable by linkage name, and the
/// atlas textures they show (see docs/bundles.md for the archive).
///
/// Immutable once built; clips made from it hold the symbols and textures they need, so a
/// clip outlives the bundle without harm. `dispose()` frees the textures for every clip at once.
class Bundle final {
public:
    using SymbolMap = std::map<std::string, std::shared_ptr<const ClipSymbol>, std::less<>>;
    using TextureMap = std::map<std::string, std::shared_ptr<Texture>, std::less<>>;

    Bundle(SymbolMap timelines, SymbolMap linkages, TextureMap textures);

    /// The symbol of a timeline, or null.
    std::shared_ptr<const ClipSymbol> timeline(std::string_view name) const;
    /// The symbol with that linkage name, or null.
    std::shared_ptr<const ClipSymbol> symbolByLinkage(std::string_view linkage) const;
    /// A texture by its image name, or null.
    std::shared_ptr<Texture> texture(std::string_view name) const;

    /// A new clip of a timeline / of a symbol by linkage name; null for an unknown name.
    std::shared_ptr<GpuClip> createTimeline(std::string_view name) const;
    std::shared_ptr<GpuClip> createSymbol(std::string_view linkage) const;

    std::vector<std::string> timelineNames() const;
    std::vector<std::string> linkageNames() const;
    std::vector<std::string> textureNames() const;

    void dispose();

private:
    SymbolMap timelines_;
    SymbolMap linkages_;
    TextureMap textures_;
};

} // namespace rt::gpu
