#include "game/utils/LinkageManager.h"

#include "runtime/BitmapData.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/MovieClip.h"

#include <utility>

namespace game {

namespace {
std::weak_ptr<rt::SymbolLibrary> current;
} // namespace

void LinkageManager::setLibrary(std::shared_ptr<rt::SymbolLibrary> library) { current = std::move(library); }

std::shared_ptr<rt::SymbolLibrary> LinkageManager::library() { return current.lock(); }

LinkageManager::Factory LinkageManager::getClass(std::string_view name) {
    auto lib = current.lock();
    return lib ? lib->getClass(name) : Factory{};
}

std::shared_ptr<rt::DisplayObject> LinkageManager::getLoaderClass(const std::shared_ptr<rt::LoadedLibrary>& loader,
                                                                  std::string_view name) {
    return loader ? loader->createDisplayObject(name) : nullptr;
}

std::shared_ptr<rt::DisplayObject> LinkageManager::getDisplayObject(std::string_view name) {
    auto lib = current.lock();
    return lib ? lib->createDisplayObject(name) : nullptr;
}

std::shared_ptr<rt::MovieClip> LinkageManager::getClip(std::string_view name) {
    auto lib = current.lock();
    return lib ? lib->createClip(name) : nullptr;
}

std::shared_ptr<rt::BitmapData> LinkageManager::getBitmapData(std::string_view name) {
    auto lib = current.lock();
    return lib ? lib->createBitmapData(name) : nullptr;
}

} // namespace game
