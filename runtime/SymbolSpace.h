#pragma once

#include "runtime/SymbolParser.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class BitmapData;
class DisplayObject;
class MovieClip;

/// The symbols of one library (the files read into it) and the class space they are made in.
/// The format is described in docs/symbols.md; SymbolParser reads it. SymbolLibrary and
/// LoadedLibrary are its faces.
///
/// Ownership: owned by shared_ptr; the instances it makes do not hold it, and their timelines
/// reach it weakly, so a clip that outlives its library simply makes no new placed instances.
/// Everything it makes belongs to the caller.
class SymbolSpace final : public std::enable_shared_from_this<SymbolSpace> {
public:
    /// Makes a bare instance of a game class; the library then fills it from the symbol.
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;
    using ClassTable = std::unordered_map<std::string, Factory>;
    using Roots = SymbolParser::Roots;
    using Kind = SymbolParser::Kind;
    using Font = SymbolParser::Font;

    /// `classes`: the game classes bound symbols are made of, looked up when an instance is
    /// made; null for a space of data only, where a "class" key is reported and ignored.
    /// `roots`: the folders "@name/..." file references may point into.
    SymbolSpace(std::shared_ptr<const ClassTable> classes, Roots roots);
    ~SymbolSpace();
    SymbolSpace(const SymbolSpace&) = delete;
    SymbolSpace& operator=(const SymbolSpace&) = delete;

    /// Names a folder for "@name/..." file references of the files read from now on.
    void setRoot(const std::string& name, std::filesystem::path folder) { roots_[name] = std::move(folder); }
    const Roots& roots() const { return roots_; }

    /// Reads a library file, or every "*.json" file of a folder in name order. Returns false
    /// when a file could not be read or is not a library; problems within symbols are logged
    /// and kept in `problems()`, and the symbols that are sound still load.
    bool load(const std::filesystem::path& path);
    /// Reads library text; file references are resolved from `folder`; `origin` names the
    /// text in messages.
    bool loadText(std::string_view text, const std::filesystem::path& folder, std::string_view origin);

    /// Every problem reported while reading or making symbols, in order.
    const std::vector<std::string>& problems() const { return problems_; }

    bool has(std::string_view linkage) const;
    std::optional<Kind> kind(std::string_view linkage) const;
    /// A new instance of a clip or sprite symbol; null for other kinds and unknown names.
    std::shared_ptr<DisplayObject> createDisplayObject(std::string_view linkage);
    /// A new instance of a clip symbol; null for other kinds and unknown names.
    std::shared_ptr<MovieClip> createClip(std::string_view linkage);
    /// New pixel data of a bitmap symbol (each call its own copy); null for other kinds,
    /// unknown names and pictures that cannot be read.
    std::shared_ptr<BitmapData> createBitmapData(std::string_view linkage);
    /// The file of a sound symbol; empty for other kinds and unknown names.
    std::filesystem::path soundPath(std::string_view linkage) const;
    std::optional<Font> font(std::string_view linkage) const;
    /// A maker of new instances of a clip or sprite symbol; empty otherwise.
    Factory symbolClass(std::string_view linkage);

private:
    struct Symbol;

    Symbol* find(std::string_view linkage);
    const Symbol* find(std::string_view linkage) const;
    void report(std::string message);

    /// How the symbols read make their placed instances: through this space, found by name
    /// when an instance is made, and nothing once the space is gone.
    SymbolParser::Makers makers();
    /// Fills a new instance (of the bound class, or null for a plain one) from its symbol.
    std::shared_ptr<DisplayObject> fillClip(const Symbol& symbol, std::shared_ptr<DisplayObject> object,
                                            std::string_view linkage);
    std::shared_ptr<DisplayObject> fillSprite(const Symbol& symbol, std::shared_ptr<DisplayObject> object,
                                              std::string_view linkage);
    std::shared_ptr<const BitmapData> pixelsOf(Symbol& symbol, std::string_view linkage);
    /// The face a text field's "font" names: a font symbol of this space (registered with the
    /// font library on first use) or a face name as it stands.
    std::string faceFor(const std::string& font);
    std::shared_ptr<DisplayObject> makeText(const SymbolParser::TextDesign& design);

    std::shared_ptr<const ClassTable> classes_;
    Roots roots_;
    std::unordered_map<std::string, std::unique_ptr<Symbol>> symbols_;
    std::vector<std::string> problems_;
    /// Depth of nested instances being made, to stop a symbol that contains itself.
    int makingDepth_ = 0;
};

} // namespace rt
