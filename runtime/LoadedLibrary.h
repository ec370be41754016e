#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/SymbolSpace.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace rt {

/// A separately loaded symbol library (SymbolLibrary::loadSeparate): a class space of its own,
/// of data only. Its symbols are made only through it and never bind to game classes.
///
/// Loading announces itself on a later turn: COMPLETE when the library was read, IO_ERROR when
/// it could not be. Until then every lookup answers null, as nothing is loaded yet.
///
/// Ownership: the caller keeps it (std::shared_ptr); dropping it before the announcement
/// cancels the announcement. Instances made from it belong to the caller and may outlive it.
class LoadedLibrary final : public EventDispatcher {
public:
    enum class State { Loading, Loaded, Failed };

    LoadedLibrary(std::filesystem::path path, std::shared_ptr<SymbolSpace> space);

    const std::filesystem::path& path() const { return path_; }
    State state() const { return state_; }
    bool loaded() const { return state_ == State::Loaded; }
    /// Problems reported while reading it (see SymbolSpace::problems).
    const std::vector<std::string>& problems() const { return space_->problems(); }

    bool has(std::string_view linkage) const;
    std::shared_ptr<DisplayObject> createDisplayObject(std::string_view linkage);
    std::shared_ptr<MovieClip> createClip(std::string_view linkage);
    std::shared_ptr<BitmapData> createBitmapData(std::string_view linkage);
    std::filesystem::path soundPath(std::string_view linkage) const;
    std::optional<SymbolSpace::Font> font(std::string_view linkage) const;
    /// A maker of the clip or sprite symbol of that name in this library only; empty otherwise.
    SymbolSpace::Factory getClass(std::string_view name);
    bool hasClass(std::string_view name) { return static_cast<bool>(getClass(name)); }

private:
    friend class SymbolLibrary;

    /// Ends the loading and sends its announcement.
    void finish(bool ok);

    std::filesystem::path path_;
    std::shared_ptr<SymbolSpace> space_;
    State state_ = State::Loading;
};

} // namespace rt
