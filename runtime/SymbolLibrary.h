#pragma once

#include "runtime/SymbolSpace.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BitmapData;
class DisplayObject;
class LoadedLibrary;
class MovieClip;

/// The application's symbol library: the art read from library files (docs/symbols.md) and the
/// game classes bound to it.
///
/// Every create call makes a new, independent instance, which belongs to the caller; nothing
/// is cached but decoded pictures (each createBitmapData still gets its own copy). Unknown
/// names and symbols of another kind give null; no call throws.
///
/// Ownership: the library owns its symbols and class factories. Instances reach the library
/// weakly (to make the instances placed on later frames), so it should outlive the display
/// list it feeds; instances made before it died keep working but make no new placed ones.
class SymbolLibrary final {
public:
    using Factory = SymbolSpace::Factory;
    using Kind = SymbolSpace::Kind;
    using Font = SymbolSpace::Font;

    SymbolLibrary();
    ~SymbolLibrary();
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    /// Names a folder that file references "@name/..." point into; set roots before loading
    /// the files that use them. Separately loaded libraries get the roots known at their load.
    void setRoot(const std::string& name, std::filesystem::path folder);

    /// Reads a library file or a folder of them (see SymbolSpace::load).
    bool load(const std::filesystem::path& path);
    /// Reads library text; file references resolve from `folder`.
    bool loadText(std::string_view text, const std::filesystem::path& folder = {},
                  std::string_view origin = "text");
    /// Every problem reported so far; an asset check can ask for it to be empty.
    const std::vector<std::string>& problems() const { return space_->problems(); }

    /// Binds a game class: symbols whose "class" is `className` are made by `factory`, which
    /// returns a bare instance of the class (a MovieClip subclass for clips, a Sprite subclass
    /// for sprites); the library then fills it from the symbol. Registering again replaces.
    void registerClass(const std::string& className, Factory factory);
    /// A class by full name: a registered game class (its factory as registered, making bare
    /// instances) or a clip or sprite symbol by linkage name (making full instances). Empty
    /// when neither exists: optional facilities test this.
    Factory getClass(std::string_view fullName) const;
    bool hasClass(std::string_view fullName) const { return static_cast<bool>(getClass(fullName)); }

    bool has(std::string_view linkage) const { return space_->has(linkage); }
    std::optional<Kind> kind(std::string_view linkage) const { return space_->kind(linkage); }
    /// A clip or sprite symbol as a display object; null for bitmaps, fonts, sounds.
    std::shared_ptr<DisplayObject> createDisplayObject(std::string_view linkage);
    /// A clip symbol; null for every other kind.
    std::shared_ptr<MovieClip> createClip(std::string_view linkage);
    std::shared_ptr<BitmapData> createBitmapData(std::string_view linkage);
    /// The file of a sound symbol, for the sound back end; empty when there is none.
    std::filesystem::path soundPath(std::string_view linkage) const { return space_->soundPath(linkage); }
    /// A font symbol; register its files with FontLibrary::registerFont to use the face.
    std::optional<Font> font(std::string_view linkage) const { return space_->font(linkage); }

    /// Reads another library into a class space of its own (see LoadedLibrary). The reading
    /// happens now; COMPLETE or IO_ERROR comes on a later turn through the runtime's scheduler.
    /// Without an installed Runtime the library stays Loading and the fault is logged.
    std::shared_ptr<LoadedLibrary> loadSeparate(const std::filesystem::path& path);

private:
    std::shared_ptr<SymbolSpace::ClassTable> classes_;
    std::shared_ptr<SymbolSpace> space_;
};

} // namespace rt
