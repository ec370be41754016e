#pragma once

#include "runtime/Graphics.h"
#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "runtime/Timeline.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

class DisplayObject;

/// Reads symbol library text (format: docs/symbols.md) into symbol definitions: JSON with `//`
/// and `/* */` comments, one object whose "symbols" object maps linkage names to symbols.
///
/// Each symbol is read on its own: a faulty one is reported and left out, and the rest still
/// load. Keys that nothing reads are reported too, so a typing mistake does not pass silently.
/// Every report says where: the line and column of a syntax error, otherwise the file, the
/// symbol and the instance or key within it.
///
/// Placed instances of other symbols, bitmaps and text fields are made through the `Makers`
/// the caller gives, looked up only when an instance is made: a symbol may place one that a
/// later file defines. Shapes are made by the definitions themselves.
///
/// Ownership: the parser refers to the roots it is given, which must outlive it; what it
/// returns owns itself and holds the makers.
class SymbolParser final {
public:
    enum class Kind { Clip, Sprite, Bitmap, Font, Sound };

    /// A font symbol: the face name text formats use and the files behind it (file names
    /// under the system font folder, or absolute paths; empty when the face is already known).
    struct Font {
        std::string face;
        std::string regularFile;
        std::string boldFile;
    };

    /// A text field as a placement describes it.
    struct TextDesign {
        std::string text;
        /// A font symbol's linkage name or a face name, resolved when the field is made.
        std::string font;
        TextFormat format;
        double width = 100.0;
        double height = 100.0;
        bool input = false;
        int maxChars = 0;
        bool multiline = false;
        bool wrap = false;
        TextField::AutoSize autoSize = TextField::AutoSize::None;
        bool embed = false;
        bool selectable = false;
    };

    /// One symbol as its file defines it. Which members count depends on the kind.
    struct Definition {
        Kind kind = Kind::Clip;
        /// Clip and sprite: the bound game class (empty for none), the symbol's own drawing,
        /// and its timeline (clip) or children (sprite).
        std::string className;
        std::optional<Graphics> graphics;
        std::shared_ptr<const Timeline> timeline;
        std::vector<Timeline::Placement> children;
        /// Bitmap and sound: the file; a bitmap without one is generated from size and fill.
        std::filesystem::path file;
        int width = 0;
        int height = 0;
        std::uint32_t fillArgb = 0xFFFFFFFF;
        bool round = false;
        Font font;
    };

    using Maker = std::function<std::shared_ptr<DisplayObject>()>;
    /// How placed instances are made: of a clip or sprite symbol, of a bitmap symbol's pixels,
    /// or a text field.
    struct Makers {
        std::function<Maker(const std::string& linkage)> symbol;
        std::function<Maker(const std::string& linkage)> bitmap;
        std::function<Maker(std::shared_ptr<const TextDesign> design)> text;
    };
    using Roots = std::unordered_map<std::string, std::filesystem::path>;
    using Report = std::function<void(std::string)>;
    using Entry = std::pair<std::string, Definition>;

    /// `roots`: the folders "@name/..." file references may point into. `withClasses`: false for
    /// a library of data only, where a "class" key is reported and ignored.
    SymbolParser(const Roots& roots, bool withClasses, Makers makers, Report report);

    /// Reads library text; file references are resolved from `folder`; `origin` names the text
    /// in reports. Symbols whose linkage name is `taken` already are reported and skipped (the
    /// first definition stays). Null when the text is not JSON or not a library at all.
    std::optional<std::vector<Entry>> parse(std::string_view text, const std::filesystem::path& folder,
                                            std::string_view origin,
                                            const std::function<bool(const std::string&)>& taken);

private:
    std::optional<nlohmann::json> document(std::string_view text, const std::string& origin);
    Definition symbol(const nlohmann::json& j, const std::string& where);
    void displayKeys(const nlohmann::json& j, Definition& d, const std::string& where);
    void sprite(const nlohmann::json& j, Definition& d, const std::string& where);
    void clip(const nlohmann::json& j, Definition& d, const std::string& where);
    void bitmap(const nlohmann::json& j, Definition& d, const std::string& where);
    void font(const nlohmann::json& j, Definition& d, const std::string& where);
    void sound(const nlohmann::json& j, Definition& d, const std::string& where);

    /// A clip's timeline while it is read.
    struct ClipFrames;
    static void scenes(const nlohmann::json& list, ClipFrames& frames);
    static void labels(const nlohmann::json& object, ClipFrames& frames);
    /// One layer of placements (a clip's children are its one layer).
    void layer(const nlohmann::json& items, int index, ClipFrames& frames, const std::string& where);
    /// Spans are read where the scenes are known; a placement without one covers the whole
    /// clip, whose length may only be known once every placement is read.
    static void span(const nlohmann::json& item, Timeline::Placement& p, ClipFrames& frames);
    void finishSpans(ClipFrames& frames, const std::string& where);

    Timeline::Placement placement(const nlohmann::json& j, const std::string& where, bool onTimeline);
    Maker contentMaker(const nlohmann::json& j, const std::string& at);
    std::shared_ptr<const TextDesign> textDesign(const nlohmann::json& t, const std::string& at);
    void keys(const nlohmann::json& j, Timeline::Placement& p, const std::string& at);
    /// Reports the keys of `j` that nothing reads.
    void reportUnknown(const nlohmann::json& j, std::initializer_list<std::string_view> known,
                       const std::string& where);

    std::filesystem::path resolveFile(const std::string& ref) const;
    std::string resolveFontFile(const std::string& ref) const;

    const Roots& roots_;
    bool withClasses_;
    Makers makers_;
    Report report_;
    /// The folder of the text being read.
    std::filesystem::path folder_;
    /// Notes on the symbol being read, reported once it has been read whole (a symbol that
    /// is left out is reported for that alone).
    std::vector<std::string> notes_;
};

} // namespace rt
