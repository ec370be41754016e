/*
 * Forwards each creation request by name to the run's asset library, or to a loader the caller
 * passes in. The run holds its library weakly, so whoever sets it must keep it alive. Once it is
 * gone, or when there is no run, lookups give null or an empty factory.
 */
#include "game/utils/LinkageManager.h"

#include "game/framework/Framework.h"
#include "runtime/BitmapData.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/MovieClip.h"

#include <utility>

namespace game {

namespace {
// The run's library; the host sets it at start-up.
struct LibraryOfRun {
    std::weak_ptr<rt::SymbolLibrary> library;
};

std::shared_ptr<rt::SymbolLibrary> currentLibrary() {
    auto* run = Framework::tryCurrent();
    // lock gives an owning pointer, so the library stays alive for the length of the caller's
    // lookup.
    return run ? run->slot<LibraryOfRun>().library.lock() : nullptr;
}
} // namespace

void LinkageManager::setLibrary(std::shared_ptr<rt::SymbolLibrary> library) {
    // Replaces the weak reference; handing over the last shared_ptr would leave it expired on
    // return.
    Framework::current().slot<LibraryOfRun>().library = std::move(library);
}

std::shared_ptr<rt::SymbolLibrary> LinkageManager::library() {
    return currentLibrary();
}

LinkageManager::Factory LinkageManager::getClass(std::string_view name) {
    auto lib = currentLibrary();
    return lib ? lib->getClass(name) : Factory{};
}

std::shared_ptr<rt::DisplayObject>
LinkageManager::getLoaderClass(const std::shared_ptr<rt::LoadedLibrary>& loader, std::string_view name) {
    return loader ? loader->createDisplayObject(name) : nullptr;
}

std::shared_ptr<rt::DisplayObject> LinkageManager::getDisplayObject(std::string_view name) {
    auto lib = currentLibrary();
    return lib ? lib->createDisplayObject(name) : nullptr;
}

std::shared_ptr<rt::MovieClip> LinkageManager::getClip(std::string_view name) {
    auto lib = currentLibrary();
    return lib ? lib->createClip(name) : nullptr;
}

std::shared_ptr<rt::BitmapData> LinkageManager::getBitmapData(std::string_view name) {
    auto lib = currentLibrary();
    return lib ? lib->createBitmapData(name) : nullptr;
}

} // namespace game
