/*
 * Fronts one SymbolSpace: loading and creating are passed straight to it, while game classes go
 * into a table that is handed to the space at construction. A separate library gets a fresh space
 * without that table, and its result is announced through the runtime's scheduler.
 */
#include "runtime/SymbolLibrary.h"

#include "runtime/BitmapData.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

namespace rt {

// `classes_` is declared before `space_`, so the table exists when the space is built from it;
// swapping the members would pass an empty pointer.
SymbolLibrary::SymbolLibrary()
    : classes_(std::make_shared<SymbolSpace::ClassTable>()),
      space_(std::make_shared<SymbolSpace>(classes_, SymbolSpace::Roots{})) {}

SymbolLibrary::~SymbolLibrary() = default;

void SymbolLibrary::setRoot(const std::string& name, std::filesystem::path folder) {
    space_->setRoot(name, std::move(folder));
}

bool SymbolLibrary::load(const std::filesystem::path& path) {
    return space_->load(path);
}

bool SymbolLibrary::loadText(std::string_view text, const std::filesystem::path& folder,
                             std::string_view origin) {
    return space_->loadText(text, folder, origin);
}

void SymbolLibrary::registerClass(const std::string& className, Factory factory) {
    (*classes_)[className] = std::move(factory);
}

SymbolLibrary::Factory SymbolLibrary::getClass(std::string_view fullName) const {
    // A registered class wins over a symbol of the same name; an entry holding an empty factory is
    // passed over and the symbol is tried.
    if (auto it = classes_->find(std::string(fullName)); it != classes_->end() && it->second)
        return it->second;
    return space_->symbolClass(fullName);
}

std::shared_ptr<DisplayObject> SymbolLibrary::createDisplayObject(std::string_view linkage) {
    return space_->createDisplayObject(linkage);
}

std::shared_ptr<MovieClip> SymbolLibrary::createClip(std::string_view linkage) {
    return space_->createClip(linkage);
}

std::shared_ptr<BitmapData> SymbolLibrary::createBitmapData(std::string_view linkage) {
    return space_->createBitmapData(linkage);
}

std::shared_ptr<LoadedLibrary> SymbolLibrary::loadSeparate(const std::filesystem::path& path) {
    auto space = std::make_shared<SymbolSpace>(nullptr, space_->roots());
    const bool ok = space->load(path);
    auto library = std::make_shared<LoadedLibrary>(path, std::move(space));
    if (auto* runtime = Runtime::tryCurrent()) {
        // The file is already read here, but finishing waits for a later turn so that the caller
        // first receives the library. The weak pointer lets a library dropped before then go
        // unannounced.
        runtime->scheduler().delay(std::chrono::milliseconds(0),
                                   [weak = std::weak_ptr<LoadedLibrary>(library), ok] {
                                       if (auto l = weak.lock())
                                           l->finish(ok);
                                   });
    } else {
        Log::error("symbols: no runtime installed to announce the loading of " + path.string());
    }
    return library;
}

} // namespace rt
