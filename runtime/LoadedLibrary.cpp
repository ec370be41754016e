/*
 * Forwards symbol lookups to the library's own symbol space, but only in the Loaded state; while
 * loading or after a failure each lookup gives its empty value: false, null, an empty path, no
 * font or an empty factory. finish() settles the state and announces it.
 */
#include "runtime/LoadedLibrary.h"

#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"

namespace rt {

LoadedLibrary::LoadedLibrary(std::filesystem::path path, std::shared_ptr<SymbolSpace> space)
    : path_(std::move(path)), space_(std::move(space)) {}

bool LoadedLibrary::has(std::string_view linkage) const {
    return loaded() && space_->has(linkage);
}

std::shared_ptr<DisplayObject> LoadedLibrary::createDisplayObject(std::string_view linkage) {
    return loaded() ? space_->createDisplayObject(linkage) : nullptr;
}

std::shared_ptr<MovieClip> LoadedLibrary::createClip(std::string_view linkage) {
    return loaded() ? space_->createClip(linkage) : nullptr;
}

std::shared_ptr<BitmapData> LoadedLibrary::createBitmapData(std::string_view linkage) {
    return loaded() ? space_->createBitmapData(linkage) : nullptr;
}

std::filesystem::path LoadedLibrary::soundPath(std::string_view linkage) const {
    return loaded() ? space_->soundPath(linkage) : std::filesystem::path();
}

std::optional<SymbolSpace::Font> LoadedLibrary::font(std::string_view linkage) const {
    return loaded() ? space_->font(linkage) : std::nullopt;
}

SymbolSpace::Factory LoadedLibrary::getClass(std::string_view name) {
    return loaded() ? space_->symbolClass(name) : SymbolSpace::Factory();
}

void LoadedLibrary::finish(bool ok) {
    // Set before the dispatch, so that a COMPLETE listener can already look symbols up from inside
    // its handler.
    state_ = ok ? State::Loaded : State::Failed;
    dispatchEvent(Event(ok ? Event::COMPLETE : Event::IO_ERROR));
}

} // namespace rt
