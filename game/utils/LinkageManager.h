#pragma once

#include "runtime/SymbolLibrary.h"

#include <memory>
#include <string_view>

namespace rt {
class BitmapData;
class DisplayObject;
class LoadedLibrary;
class MovieClip;
} // namespace rt

namespace game {

/// Makes things of the asset library by name. Every call makes a new instance that belongs to
/// the caller; an unknown name, or a symbol of another kind, gives null.
class LinkageManager final {
public:
    LinkageManager() = delete;
    using Factory = rt::SymbolLibrary::Factory;

    /// The library the game's symbols come from; set by the host at start-up.
    static void setLibrary(std::shared_ptr<rt::SymbolLibrary> library);
    static std::shared_ptr<rt::SymbolLibrary> library();

    /// A class by its full name (optional facilities and extensions, bound game classes, clip
    /// symbols); empty when the build has none of that name.
    static Factory getClass(std::string_view name);
    /// A symbol of a separately loaded library; null when the loader is missing or lacks it.
    static std::shared_ptr<rt::DisplayObject> getLoaderClass(const std::shared_ptr<rt::LoadedLibrary>& loader,
                                                             std::string_view name);
    static std::shared_ptr<rt::DisplayObject> getDisplayObject(std::string_view name);
    static std::shared_ptr<rt::MovieClip> getClip(std::string_view name);
    static std::shared_ptr<rt::BitmapData> getBitmapData(std::string_view name);
};

} // namespace game
