/*
 * Keeps a table of symbols by linkage name and turns them into live objects on request. Loading
 * hands library text to SymbolParser together with makers that refer weakly to this space, then
 * stores the definitions. Creation looks a symbol up, checks its kind, runs the bound class if
 * there is one and fills the result with the symbol's art. Placed children come back through the
 * makers into the same creation calls, so a symbol needs to be loaded only by the time it is
 * placed. Decoded pixels, font registration and reports already given are remembered on the
 * symbol, and problems go both to the log and to a list.
 */
#include "runtime/SymbolSpace.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/FontLibrary.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "runtime/net/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace rt {

/// A symbol as read, with what making it has learnt since.
struct SymbolSpace::Symbol {
    SymbolParser::Definition def;
    // The picture decoded or generated on first use. It stays const because callers of
    // createBitmapData get clones of it.
    std::shared_ptr<const BitmapData> pixels;
    // Set after a failed decode, so that the file is not opened and reported again for every
    // instance.
    bool pixelsFailed = false;
    bool fontRegistered = false;
    bool unboundReported = false;
};

namespace {

/// Nested instances deeper than this are a symbol that contains itself.
constexpr int MAX_NESTING = 32;
// Counts one level of creation for as long as it lives, so each early return, or an exception,
// also takes the level off again. Copying is deleted because a copy would count down twice for one
// count up.
class DepthGuard final {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

/// A disc fills the ellipse inside the picture; edge pixels get the covered share of the
/// alpha (4 x 4 samples each), so small discs look round.
std::shared_ptr<BitmapData> generatePicture(int width, int height, std::uint32_t argb, bool round) {
    if (!round)
        return std::make_shared<BitmapData>(width, height, true, argb);
    auto data = std::make_shared<BitmapData>(width, height, true, 0);
    // The radii are half the picture's sides, so dividing by them maps the ellipse to the unit
    // circle and one test serves any proportions.
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double alpha = double(argb >> 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel. In a 2 x 2 disc the radius is 1 and 13 of the 16 samples of
                    // the corner pixel fall inside.
                    const double dx = (x + (sx + 0.5) / 4.0 - rx) / rx;
                    const double dy = (y + (sy + 0.5) / 4.0 - ry) / ry;
                    inside += dx * dx + dy * dy <= 1.0 ? 1 : 0;
                }
            }
            if (inside > 0) {
                // The alpha is scaled by the covered share: 13 of 16 samples at alpha 255 give
                // 207. The colour bits are kept as they are, and pixels with no sample inside stay
                // transparent.
                const auto a = std::uint32_t(std::lround(alpha * inside / 16.0));
                data->setPixel32(x, y, (a << 24) | (argb & 0xFFFFFF));
            }
        }
    }
    return data;
}

} // namespace

SymbolSpace::SymbolSpace(std::shared_ptr<const ClassTable> classes, Roots roots)
    : classes_(std::move(classes)), roots_(std::move(roots)) {}

// Defined here, where Symbol is a complete type, because destroying the owned symbols needs its
// definition.
SymbolSpace::~SymbolSpace() = default;

void SymbolSpace::report(std::string message) {
    Log::warning("symbols: " + message);
    problems_.push_back(std::move(message));
}

// Takes a library file or a folder of them. A folder is read one level deep and an empty one
// counts as success. A path that does not exist is no folder, so it falls through to the file
// branch and is reported there.
bool SymbolSpace::load(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        if (ec) {
            report(path.string() + ": the folder cannot be read (" + ec.message() + ")");
            return false;
        }
        // Directory order is unspecified. Sorting makes it predictable which file wins when two
        // define the same linkage name, since the first definition stays.
        std::sort(files.begin(), files.end());
        bool ok = true;
        // The load stands before the && so that it runs even after an earlier file has failed; the
        // other way round, one bad file would keep the later ones out.
        for (const auto& file : files)
            ok = load(file) && ok;
        return ok;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report(path.string() + ": the file cannot be read");
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return loadText(content.str(), path.parent_path(), path.string());
}

// Returns false only when the text as a whole is unusable. Symbols left out one by one are
// reported and the result is still true. Without a class table the parser is told to treat the
// text as data only.
bool SymbolSpace::loadText(std::string_view source, const std::filesystem::path& folder,
                           std::string_view origin) {
    SymbolParser parser(roots_, classes_ != nullptr, makers(),
                        [this](std::string message) { report(std::move(message)); });
    auto read = parser.parse(source, folder, origin,
                             [this](const std::string& linkage) { return symbols_.contains(linkage); });
    if (!read)
        return false;
    // Each symbol gets its own allocation, so pointers given out by find stay valid while the
    // table grows.
    for (auto& [linkage, definition] : *read)
        symbols_.emplace(std::move(linkage), std::make_unique<Symbol>(Symbol{.def = std::move(definition)}));
    return true;
}

SymbolParser::Makers SymbolSpace::makers() {
    // The definitions hold these makers and the space holds the definitions, so a strong pointer
    // would be a cycle that never frees. The space must already be owned by a shared_ptr when it
    // loads, otherwise this pointer is empty and every maker returns null.
    std::weak_ptr<SymbolSpace> space = weak_from_this();
    // Each maker reports a missing symbol once: it would otherwise be reported at every entry
    // of its span.
    auto symbol = [space](const std::string& linkage) -> SymbolParser::Maker {
        // The flag is shared because std::function copies its target: all copies of one maker then
        // agree on whether the report was given.
        return
            [space, linkage, reported = std::make_shared<bool>(false)]() -> std::shared_ptr<DisplayObject> {
                auto s = space.lock();
                if (!s)
                    return nullptr;
                auto object = s->createDisplayObject(linkage);
                if (!object && !*reported) {
                    *reported = true;
                    s->report("\"" + linkage +
                              "\" cannot be placed: no clip or sprite of that name could be made");
                }
                return object;
            };
    };
    auto bitmap = [space](const std::string& linkage) -> SymbolParser::Maker {
        return
            [space, linkage, reported = std::make_shared<bool>(false)]() -> std::shared_ptr<DisplayObject> {
                auto s = space.lock();
                if (!s)
                    return nullptr;
                auto data = s->createBitmapData(linkage);
                if (!data) {
                    if (!*reported)
                        s->report("no bitmap symbol \"" + linkage + "\" to place");
                    *reported = true;
                    return nullptr;
                }
                return std::make_shared<Bitmap>(std::move(data));
            };
    };
    auto text = [space](std::shared_ptr<const SymbolParser::TextDesign> design) -> SymbolParser::Maker {
        return [space, design]() -> std::shared_ptr<DisplayObject> {
            auto s = space.lock();
            return s ? s->makeText(*design) : nullptr;
        };
    };
    return {.symbol = symbol, .bitmap = bitmap, .text = text};
}

SymbolSpace::Symbol* SymbolSpace::find(std::string_view linkage) {
    auto it = symbols_.find(std::string(linkage));
    return it == symbols_.end() ? nullptr : it->second.get();
}

const SymbolSpace::Symbol* SymbolSpace::find(std::string_view linkage) const {
    auto it = symbols_.find(std::string(linkage));
    return it == symbols_.end() ? nullptr : it->second.get();
}

bool SymbolSpace::has(std::string_view linkage) const {
    return find(linkage) != nullptr;
}

std::optional<SymbolSpace::Kind> SymbolSpace::kind(std::string_view linkage) const {
    const auto* symbol = find(linkage);
    return symbol ? std::optional(symbol->def.kind) : std::nullopt;
}

// Returns null for an unknown name and for kinds that are not displayed. A class that is not
// registered costs only the behaviour: the object stays null here and the fill step makes a plain
// clip or sprite instead.
std::shared_ptr<DisplayObject> SymbolSpace::createDisplayObject(std::string_view linkage) {
    Symbol* symbol = find(linkage);
    if (!symbol || (symbol->def.kind != Kind::Clip && symbol->def.kind != Kind::Sprite))
        return nullptr;
    // Tested before the guard counts up, so 32 levels can be open at once and the next is refused.
    // A sprite that places itself thus ends as a finite chain, because fillSprite skips the child
    // that came back null.
    if (makingDepth_ >= MAX_NESTING) {
        report("\"" + std::string(linkage) + "\" is nested too deeply (does a symbol contain itself?)");
        return nullptr;
    }
    DepthGuard depth(makingDepth_);

    std::shared_ptr<DisplayObject> object;
    if (!symbol->def.className.empty()) {
        const Factory* factory = nullptr;
        if (classes_) {
            auto it = classes_->find(symbol->def.className);
            if (it != classes_->end())
                factory = &it->second;
        }
        if (factory) {
            object = (*factory)();
            if (!object) {
                report("the class \"" + symbol->def.className + "\" of \"" + std::string(linkage) +
                       "\" made nothing");
                return nullptr;
            }
        } else if (!symbol->unboundReported) {
            symbol->unboundReported = true;
            report("the class \"" + symbol->def.className + "\" of \"" + std::string(linkage) +
                   "\" is not registered; its art is made without it");
        }
    }

    // The object is null here when no class made one, and the fill methods rely on that to tell a
    // plain symbol from one whose class has the wrong type.
    if (symbol->def.kind == Kind::Clip)
        return fillClip(*symbol, std::move(object), linkage);
    return fillSprite(*symbol, std::move(object), linkage);
}

std::shared_ptr<DisplayObject>
SymbolSpace::fillClip(const Symbol& symbol, std::shared_ptr<DisplayObject> object, std::string_view linkage) {
    // A null object gets a plain MovieClip. An object that is not a MovieClip fails the cast and
    // is reported rather than replaced.
    auto clip = object ? std::dynamic_pointer_cast<MovieClip>(object) : std::make_shared<MovieClip>();
    if (!clip) {
        report("the class \"" + symbol.def.className + "\" of clip \"" + std::string(linkage) +
               "\" is not a clip");
        return nullptr;
    }
    if (symbol.def.graphics)
        clip->graphics() = *symbol.def.graphics;
    clip->setTimeline(symbol.def.timeline);
    // Comes last, so the clip is told it is ready with its drawing and timeline already in place.
    clip->symbolReady();
    return clip;
}

std::shared_ptr<DisplayObject> SymbolSpace::fillSprite(const Symbol& symbol,
                                                       std::shared_ptr<DisplayObject> object,
                                                       std::string_view linkage) {
    auto sprite = object ? std::dynamic_pointer_cast<Sprite>(object) : std::make_shared<Sprite>();
    if (!sprite) {
        report("the class \"" + symbol.def.className + "\" of sprite \"" + std::string(linkage) +
               "\" is not a sprite");
        return nullptr;
    }
    if (symbol.def.graphics)
        sprite->graphics() = *symbol.def.graphics;
    // Children are added in the order of the definition. One that cannot be made is skipped and
    // the rest are still placed.
    for (const auto& child : symbol.def.children) {
        if (auto instance = child.instantiate())
            sprite->addChild(std::move(instance));
    }
    // A sprite symbol may be bound to a class that derives from MovieClip. Such an object gets the
    // same call as a clip, once its children are there.
    if (auto* clip = dynamic_cast<MovieClip*>(sprite.get()))
        clip->symbolReady();
    return sprite;
}

std::shared_ptr<MovieClip> SymbolSpace::createClip(std::string_view linkage) {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->def.kind != Kind::Clip)
        return nullptr;
    // The static cast holds because fillClip, the path for this kind, returns a MovieClip or null.
    // A sprite symbol is refused above even if its class is a clip.
    return std::static_pointer_cast<MovieClip>(createDisplayObject(linkage));
}

// Makes the picture on first request and returns the kept one afterwards, or null after a failed
// decode. A symbol without a file is generated from its size and fill.
std::shared_ptr<const BitmapData> SymbolSpace::pixelsOf(Symbol& symbol, std::string_view linkage) {
    if (symbol.pixels || symbol.pixelsFailed)
        return symbol.pixels;
    if (symbol.def.file.empty()) {
        symbol.pixels =
            generatePicture(symbol.def.width, symbol.def.height, symbol.def.fillArgb, symbol.def.round);
    } else {
        std::string error;
        symbol.pixels = PictureDecoder::decodeFile(symbol.def.file, error);
        if (!symbol.pixels) {
            symbol.pixelsFailed = true;
            report("the picture of \"" + std::string(linkage) + "\" (" + symbol.def.file.string() +
                   ") cannot be read: " + error);
        }
    }
    return symbol.pixels;
}

std::shared_ptr<BitmapData> SymbolSpace::createBitmapData(std::string_view linkage) {
    Symbol* symbol = find(linkage);
    if (!symbol || symbol->def.kind != Kind::Bitmap)
        return nullptr;
    auto pixels = pixelsOf(*symbol, linkage);
    return pixels ? pixels->clone() : nullptr;
}

std::filesystem::path SymbolSpace::soundPath(std::string_view linkage) const {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->def.kind != Kind::Sound)
        return {};
    return symbol->def.file;
}

std::optional<SymbolSpace::Font> SymbolSpace::font(std::string_view linkage) const {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->def.kind != Kind::Font)
        return std::nullopt;
    return symbol->def.font;
}

// The kind is checked now, but the symbol is looked up again by name at each call. The name is
// copied because the view may not outlive this call. The result is an empty function for other
// kinds, and a returned factory gives null once the space is gone.
SymbolSpace::Factory SymbolSpace::symbolClass(std::string_view linkage) {
    const Symbol* symbol = find(linkage);
    if (!symbol || (symbol->def.kind != Kind::Clip && symbol->def.kind != Kind::Sprite))
        return {};
    return [space = weak_from_this(), name = std::string(linkage)]() -> std::shared_ptr<DisplayObject> {
        auto s = space.lock();
        return s ? s->createDisplayObject(name) : nullptr;
    };
}

// A name that is no font symbol is taken to be a face name and passed through unchanged. A font
// symbol's files are registered when a text field first uses it, and a symbol without a regular
// file gives its face with nothing registered.
std::string SymbolSpace::faceFor(const std::string& fontName) {
    Symbol* symbol = find(fontName);
    if (!symbol || symbol->def.kind != Kind::Font)
        return fontName;
    if (!symbol->fontRegistered) {
        symbol->fontRegistered = true;
        if (!symbol->def.font.regularFile.empty())
            FontLibrary::instance().registerFont(symbol->def.font.face, symbol->def.font.regularFile,
                                                 symbol->def.font.boldFile);
    }
    return symbol->def.font.face;
}

std::shared_ptr<DisplayObject> SymbolSpace::makeText(const SymbolParser::TextDesign& design) {
    auto field = std::make_shared<TextField>();
    TextFormat format = design.format;
    // A design that names no font keeps whatever font its format already carries.
    if (!design.font.empty())
        format.font = faceFor(design.font);
    field->setDefaultTextFormat(format);
    field->setMultiline(design.multiline);
    field->setWordWrap(design.wrap);
    field->setType(design.input ? TextField::Type::Input : TextField::Type::Dynamic);
    field->setMaxChars(design.maxChars);
    field->setEmbedFonts(design.embed);
    field->setSelectable(design.selectable);
    field->setWidth(design.width);
    field->setHeight(design.height);
    field->setAutoSize(design.autoSize);
    // The text goes in last, when the format, size, wrapping and auto-size mode it is laid out
    // with have been set.
    field->setText(design.text);
    return field;
}

} // namespace rt
