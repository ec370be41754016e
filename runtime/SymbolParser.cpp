/*
 * Turns the JSON text of a symbol library into definitions that clips, sprites, bitmaps, fonts and
 * sounds are made from. `parse` reads the document, then hands each entry of "symbols" to
 * `symbol`, which picks the reader for its kind. A fault anywhere below throws and costs that one
 * symbol, while lesser findings are reported and leave it in place. The readers share two members
 * that `parse` prepares: `folder_`, from which plain file references resolve, and `notes_`, the
 * messages held back until the symbol has succeeded. A clip also gathers its frame numbers in a
 * ClipFrames, since its length may be known only at the end.
 */
#include "runtime/SymbolParser.h"

#include "runtime/Shape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

namespace rt {

using nlohmann::json;

// What a clip's readers learn before the Timeline can be built. `scenes`, `labels` and `layer`
// fill it in that order, `finishSpans` settles what was left open, and `clip` then moves `def`
// into the Timeline.
struct SymbolParser::ClipFrames {
    Timeline::Definition def;
    /// Scene name to its first and last frame.
    std::unordered_map<std::string, std::pair<int, int>> sceneSpans;
    // Sum of the scene lengths so far, so the next scene starts at `sceneTotal + 1`: scenes of 10
    // and 5 frames span 1 to 10 and 11 to 15.
    int sceneTotal = 0;
    /// The last frame any label, span or key names.
    int lastNamed = 1;
    /// Per placement, in order: whether it gave its span.
    std::vector<bool> spanGiven;
};

namespace {

/// A fault in one symbol: the symbol is skipped and the message reported.
class ParseError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Generated pictures larger than this are a typing mistake, not art.
constexpr int MAX_GENERATED_SIDE = 4096;

// No conversion is tried: "12" in quotes or `true` is a fault, not a number.
double number(const json& j, const std::string& what) {
    if (!j.is_number())
        throw ParseError(what + " must be a number");
    return j.get<double>();
}

// Judges the value, not its spelling, so 3.0 passes as 3 while 3.5 is a fault. The limit of 1e9
// keeps the cast within the range of a 32-bit int.
int wholeNumber(const json& j, const std::string& what) {
    const double v = number(j, what);
    if (v != std::floor(v) || std::abs(v) > 1e9)
        throw ParseError(what + " must be a whole number");
    return int(v);
}

bool flag(const json& j, const std::string& what) {
    if (!j.is_boolean())
        throw ParseError(what + " must be true or false");
    return j.get<bool>();
}

std::string text(const json& j, const std::string& what) {
    if (!j.is_string())
        throw ParseError(what + " must be a string");
    return j.get<std::string>();
}

const json& array(const json& j, const std::string& what) {
    if (!j.is_array())
        throw ParseError(what + " must be an array");
    return j;
}

// Takes an integer from 0 to 0xFFFFFF or a string. A number with a fraction is not an integer to
// the JSON library, so it falls through to `text` and is refused there.
std::uint32_t colour(const json& j, const std::string& what) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < 0 || v > 0xFFFFFF)
            throw ParseError(what + " is not a colour");
        return std::uint32_t(v);
    }
    const std::string s = text(j, what);
    // The length test comes first so that `s[0]` and `begin() + 1` are valid for short strings.
    // The digits are read as unsigned char because `isxdigit` is undefined for negative values.
    const bool hex = s.size() > 1 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](unsigned char c) {
                         return std::isxdigit(c) != 0;
                     });
    if (!hex || (s.size() != 4 && s.size() != 7))
        throw ParseError(what + " must be \"#rgb\" or \"#rrggbb\"");
    std::uint32_t v = std::uint32_t(std::stoul(s.substr(1), nullptr, 16));
    // Each digit of the short form is doubled: "#f80" is 0xF80, whose digits become FF, 88 and 00,
    // giving 0xFF8800.
    if (s.size() == 4)
        v = ((v & 0xF00) << 12 | (v & 0xF00) << 8) | ((v & 0x0F0) << 8 | (v & 0x0F0) << 4) |
            ((v & 0x00F) << 4 | (v & 0x00F));
    return v;
}

double unitAlpha(const json& j, const std::string& what) {
    const double a = number(j, what);
    if (a < 0.0 || a > 1.0)
        throw ParseError(what + " must lie between 0 and 1");
    return a;
}

/// Notes keys that nothing reads, so a typing mistake does not pass silently.
void checkKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& where,
               std::vector<std::string>& unknown) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            unknown.push_back(where + ": unknown key \"" + item.key() + "\"");
    }
}

/// "line L, column C" of the character a syntax error stopped at: `byte` counts the characters
/// read, that one included (one past the end when the text ended early).
std::string positionOf(std::string_view text, std::size_t byte) {
    const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lineStart = before.rfind('\n');
    const auto column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The JSON library's message without its own prefix and position.
std::string reasonOf(const json::parse_error& e) {
    // Cuts after the first ": " that follows "column ", since the position is already given by
    // `positionOf`. A message without that pattern is returned whole.
    const std::string message = e.what();
    const auto column = message.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// `first` skips the command name in a shape command and is 0 for a plain list such as a gradient
// box. `j` must already be known to be an array.
std::vector<double> numbers(const json& j, std::size_t first, const std::string& what) {
    std::vector<double> out;
    for (std::size_t i = first; i < j.size(); ++i)
        out.push_back(number(j[i], what + " argument " + std::to_string(i)));
    return out;
}

void expectArgs(const std::vector<double>& args, std::size_t count, const std::string& what) {
    if (args.size() != count)
        throw ParseError(what + " takes " + std::to_string(count) + " numbers");
}

/// The ratios of a gradient: as given, else spread evenly over 0..255.
std::vector<double> gradientRatios(const json& cmd, std::size_t colours, const std::string& what) {
    std::vector<double> ratios;
    // A null holds the place of the ratios, so a box can follow without them. The count of given
    // ratios is checked by `gradientFill`.
    if (cmd.size() > 3 && !cmd[3].is_null()) {
        for (const auto& r : array(cmd[3], what + " ratios"))
            ratios.push_back(number(r, what + " ratio"));
        return ratios;
    }
    // Three colours get 0, 127.5 and 255. A single colour is handled apart because the division
    // would be by zero.
    for (std::size_t i = 0; i < colours; ++i)
        ratios.push_back(colours == 1 ? 0.0 : 255.0 * double(i) / double(colours - 1));
    return ratios;
}

// The file gives x and y first and the angle in degrees; `createGradientBox` takes width and
// height first and radians. Unlike alphas and ratios, a null box is a fault, because `array`
// refuses it.
Matrix gradientBox(const json& cmd, const std::string& what) {
    if (cmd.size() <= 4)
        return Matrix::createGradientBox(100, 100);
    const auto b = numbers(array(cmd[4], what + " box"), 0, what + " box");
    if (b.size() != 4 && b.size() != 5)
        throw ParseError(what + " box is [x, y, width, height, degrees?]");
    const double radians = b.size() == 5 ? b[4] * std::numbers::pi / 180.0 : 0.0;
    return Matrix::createGradientBox(b[2], b[3], radians, b[0], b[1]);
}

// Reads [name, colours, alphas?, ratios?, box?]. Everything is checked before the single call on
// `g`, so a faulty gradient never begins a fill.
void gradientFill(Graphics& g, Graphics::GradientType type, const json& cmd, const std::string& what) {
    if (cmd.size() < 2)
        throw ParseError(what + " needs its colours");
    std::vector<std::uint32_t> colours;
    for (const auto& c : array(cmd[1], what + " colours"))
        colours.push_back(colour(c, what + " colour"));
    if (colours.empty())
        throw ParseError(what + " needs its colours");
    std::vector<double> alphas(colours.size(), 1.0);
    // Alphas left out or null stay fully opaque, one for each colour. Given ones replace that list
    // whole, so their number has to match the colours too.
    if (cmd.size() > 2 && !cmd[2].is_null()) {
        alphas.clear();
        for (const auto& a : array(cmd[2], what + " alphas"))
            alphas.push_back(unitAlpha(a, what + " alpha"));
    }
    std::vector<double> ratios = gradientRatios(cmd, colours.size(), what);
    if (alphas.size() != colours.size() || ratios.size() != colours.size())
        throw ParseError(what + " needs one alpha and one ratio per colour");
    const Matrix box = gradientBox(cmd, what);
    if (cmd.size() > 5)
        throw ParseError(what + " has too many arguments");
    g.beginGradientFill(type, std::move(colours), std::move(alphas), std::move(ratios), box);
}

/// Applies a fill or stroke command; false when `name` is none.
bool styleCommand(Graphics& g, const std::string& name, const json& cmd, const std::string& what,
                  bool& fillOpen) {
    // `fillOpen` is set by the fill commands and cleared by "end"; `parseShape` reads it to learn
    // whether a fill is still open after the last command. "line" leaves it alone.
    if (name == "fill") {
        if (cmd.size() < 2 || cmd.size() > 3)
            throw ParseError(what + " is [\"fill\", colour, alpha?]");
        g.beginFill(colour(cmd[1], what), cmd.size() > 2 ? unitAlpha(cmd[2], what + " alpha") : 1.0);
        fillOpen = true;
    } else if (name == "lgrad" || name == "rgrad") {
        gradientFill(g, name == "lgrad" ? Graphics::GradientType::Linear : Graphics::GradientType::Radial,
                     cmd, what);
        fillOpen = true;
    } else if (name == "line") {
        if (cmd.size() > 4)
            throw ParseError(what + " is [\"line\", width, colour?, alpha?]");
        // The name is itself the first element, so a size of 1 means no arguments. With a width
        // alone, the colour is 0 and the alpha 1.
        if (cmd.size() == 1)
            g.lineStyle();
        else
            g.lineStyle(number(cmd[1], what + " width"), cmd.size() > 2 ? colour(cmd[2], what) : 0,
                        cmd.size() > 3 ? unitAlpha(cmd[3], what + " alpha") : 1.0);
    } else if (name == "end") {
        // Anything after "end" is a fault: a number fails the count of 0, and anything else fails
        // in `numbers`.
        expectArgs(numbers(cmd, 1, what), 0, what);
        g.endFill();
        fillOpen = false;
    } else {
        return false;
    }
    return true;
}

/// Draws a figure or path command of numbers only; false when `name` is none.
bool drawCommand(Graphics& g, const std::string& name, const json& cmd, const std::string& what) {
    // All arguments are converted before the name is looked at, so an unknown command with a
    // string argument is reported for the argument and not for its name.
    const auto a = numbers(cmd, 1, what);
    if (name == "rect") {
        expectArgs(a, 4, what);
        g.drawRect(a[0], a[1], a[2], a[3]);
    } else if (name == "rrect") {
        if (a.size() != 5 && a.size() != 6)
            throw ParseError(what + " is [\"rrect\", x, y, w, h, corner, cornerHeight?]");
        g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a.size() == 6 ? a[5] : -1.0);
    } else if (name == "circle") {
        expectArgs(a, 3, what);
        g.drawCircle(a[0], a[1], a[2]);
    } else if (name == "ellipse") {
        expectArgs(a, 4, what);
        g.drawEllipse(a[0], a[1], a[2], a[3]);
    } else if (name == "poly") {
        // Six numbers make the three corners a polygon needs, and the even count keeps `a[i + 1]`
        // within the list below.
        if (a.size() < 6 || a.size() % 2 != 0)
            throw ParseError(what + " needs at least three x, y pairs");
        std::vector<Point> points;
        for (std::size_t i = 0; i < a.size(); i += 2)
            points.push_back({a[i], a[i + 1]});
        g.drawPolygon(std::move(points));
    } else if (name == "move") {
        expectArgs(a, 2, what);
        g.moveTo(a[0], a[1]);
    } else if (name == "to") {
        expectArgs(a, 2, what);
        g.lineTo(a[0], a[1]);
    } else if (name == "curve") {
        expectArgs(a, 4, what);
        g.curveTo(a[0], a[1], a[2], a[3]);
    } else {
        return false;
    }
    return true;
}

// Builds the whole drawing in a local Graphics, so a fault in a late command throws away
// everything drawn before it and the symbol is skipped.
Graphics parseShape(const json& commands, const std::string& where) {
    Graphics g;
    bool fillOpen = false;
    for (const auto& cmd : array(commands, where + " shape")) {
        if (!cmd.is_array() || cmd.empty())
            throw ParseError(where + ": a shape command must be a non-empty array");
        const std::string name = text(cmd[0], where + " shape command");
        const std::string what = where + " \"" + name + "\"";
        // Style commands have to be tried first: `drawCommand` demands numbers throughout and
        // would refuse a "fill" for its "#rgb" colour before seeing that the name is not its own.
        if (!styleCommand(g, name, cmd, what, fillOpen) && !drawCommand(g, name, cmd, what))
            throw ParseError(where + ": unknown shape command \"" + name + "\"");
    }
    // Closes a fill the file left open, so "end" may be omitted after the last figure.
    if (fillOpen)
        g.endFill();
    return g;
}

/// Applies the pose keys present in `j` onto `pose`.
void parsePose(const json& j, Timeline::Pose& pose, const std::string& where) {
    // Keys that are absent leave `pose` as it was. `placement` relies on this for the defaults,
    // and `keys` for carrying values from one key to the next.
    if (auto it = j.find("at"); it != j.end()) {
        if (!it->is_array() || it->size() != 2)
            throw ParseError(where + " \"at\" is [x, y]");
        pose.x = number((*it)[0], where + " x");
        pose.y = number((*it)[1], where + " y");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        // A single number scales both axes alike; a pair sets them apart, x first.
        if (it->is_array()) {
            if (it->size() != 2)
                throw ParseError(where + " \"scale\" is s or [sx, sy]");
            pose.scaleX = number((*it)[0], where + " scale");
            pose.scaleY = number((*it)[1], where + " scale");
        } else {
            pose.scaleX = pose.scaleY = number(*it, where + " scale");
        }
    }
    if (auto it = j.find("rot"); it != j.end())
        pose.rotation = number(*it, where + " rot");
    if (auto it = j.find("alpha"); it != j.end())
        pose.alpha = unitAlpha(*it, where + " alpha");
    if (auto it = j.find("visible"); it != j.end())
        pose.visible = flag(*it, where + " visible");
}

TextFormatAlign alignOf(const json& j) {
    const std::string align = text(j, "\"align\"");
    if (align == "left")
        return TextFormatAlign::Left;
    if (align == "center")
        return TextFormatAlign::Center;
    if (align == "right")
        return TextFormatAlign::Right;
    throw ParseError("\"align\" is \"left\", \"center\" or \"right\"");
}

TextField::AutoSize autoSizeOf(const json& j) {
    const std::string mode = text(j, "\"autoSize\"");
    if (mode == "none")
        return TextField::AutoSize::None;
    if (mode == "left")
        return TextField::AutoSize::Left;
    if (mode == "center")
        return TextField::AutoSize::Center;
    if (mode == "right")
        return TextField::AutoSize::Right;
    throw ParseError("\"autoSize\" is \"none\", \"left\", \"center\" or \"right\"");
}

/// The words and how they look.
void readTextFormat(const json& t, SymbolParser::TextDesign& d) {
    // Each key is looked for before it is read, because `[]` on a const JSON object is undefined
    // for a missing key. What is absent keeps the default of TextDesign.
    if (t.contains("text"))
        d.text = text(t["text"], "\"text\"");
    if (t.contains("font"))
        d.font = text(t["font"], "\"font\"");
    if (t.contains("size"))
        d.format.size = number(t["size"], "\"size\"");
    if (t.contains("color"))
        d.format.color = colour(t["color"], "\"color\"");
    if (t.contains("bold"))
        d.format.bold = flag(t["bold"], "\"bold\"");
    if (t.contains("align"))
        d.format.align = alignOf(t["align"]);
}

/// The box and how the field behaves.
void readTextBox(const json& t, SymbolParser::TextDesign& d) {
    if (t.contains("w"))
        d.width = number(t["w"], "\"w\"");
    if (t.contains("h"))
        d.height = number(t["h"], "\"h\"");
    if (t.contains("input"))
        d.input = flag(t["input"], "\"input\"");
    // A negative limit becomes 0 instead of a fault.
    if (t.contains("maxChars"))
        d.maxChars = std::max(0, wholeNumber(t["maxChars"], "\"maxChars\""));
    if (t.contains("multiline"))
        d.multiline = flag(t["multiline"], "\"multiline\"");
    if (t.contains("wrap"))
        d.wrap = flag(t["wrap"], "\"wrap\"");
    if (t.contains("autoSize"))
        d.autoSize = autoSizeOf(t["autoSize"]);
    if (t.contains("embed"))
        d.embed = flag(t["embed"], "\"embed\"");
    // An input field can be selected unless the file says otherwise, and other text cannot. This
    // has to follow the reading of "input" and precede that of "selectable", which overrides it.
    d.selectable = d.input;
    if (t.contains("selectable"))
        d.selectable = flag(t["selectable"], "\"selectable\"");
}

/// A file reference may only reach below its folder: no absolute paths, no "..".
std::filesystem::path safeRelative(const std::string& ref, const std::string& where) {
    // The root tests go beyond `is_absolute` because on Windows "C:art" and "\art" are not
    // absolute, yet still do not start from the folder they are joined to.
    const std::filesystem::path p(ref);
    if (ref.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw ParseError(where + ": \"" + ref + "\" must be a relative path");
    // Compares whole path parts, so "a/../b" is refused while a file named "a..b" passes. It is
    // refused even where the path would end up inside the folder again.
    for (const auto& part : p) {
        if (part == "..")
            throw ParseError(where + ": \"" + ref + "\" must not leave its folder");
    }
    return p;
}

} // namespace

// With `withClasses` false, `displayKeys` notes a "class" key and leaves the symbol without a
// class name.
SymbolParser::SymbolParser(const Roots& roots, bool withClasses, Makers makers, Report report)
    : roots_(roots), withClasses_(withClasses), makers_(std::move(makers)), report_(std::move(report)) {}

// Gives nothing when the document itself is unusable. Faulty or already taken symbols are reported
// and left out, so an empty list is still a successful parse. Entries come in the order of their
// names, not of the file, because the JSON object keeps its keys sorted.
std::optional<std::vector<SymbolParser::Entry>>
SymbolParser::parse(std::string_view text, const std::filesystem::path& folder, std::string_view origin,
                    const std::function<bool(const std::string&)>& taken) {
    const std::string where(origin);
    auto doc = document(text, where);
    if (!doc)
        return std::nullopt;
    // Has to be set before the first symbol is read, since `resolveFile` joins plain references to
    // it.
    folder_ = folder;
    reportUnknown(*doc, {"symbols"}, where);
    std::vector<Entry> entries;
    for (const auto& item : doc->at("symbols").items()) {
        const std::string symbolWhere = where + ": symbol \"" + item.key() + "\"";
        if (taken(item.key())) {
            report_(symbolWhere + " is defined again; the first definition stays");
            continue;
        }
        // Drops the notes of a symbol that was skipped, which would otherwise be reported with the
        // next one that succeeds.
        notes_.clear();
        try {
            // `symbol` runs to its end before the entry is added, so a throw leaves `entries`
            // without a half-read symbol. The catch takes any standard exception, which includes
            // those of the JSON library.
            entries.emplace_back(item.key(), symbol(item.value(), symbolWhere));
        } catch (const std::exception& e) {
            report_(symbolWhere + " is skipped: " + e.what());
            continue;
        }
        // Reached by successful symbols alone: for a skipped one the reason for skipping is
        // reported and its notes are not.
        for (auto& note : notes_)
            report_(std::move(note));
    }
    return entries;
}

// Once this returns a document, "symbols" is sure to be there and to be an object, which `parse`
// relies on.
std::optional<json> SymbolParser::document(std::string_view text, const std::string& origin) {
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        report_(origin + ": " + positionOf(text, e.byte) + ": not valid JSON (" + reasonOf(e) + ")");
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object()) {
        report_(origin + ": a library file is an object with a \"symbols\" object");
        return std::nullopt;
    }
    return doc;
}

// Reports at once, unlike `checkKeys` with `notes_`: an unknown key in a placed instance is
// reported even when its symbol is skipped later.
void SymbolParser::reportUnknown(const json& j, std::initializer_list<std::string_view> known,
                                 const std::string& where) {
    std::vector<std::string> unknown;
    checkKeys(j, known, where, unknown);
    for (auto& message : unknown)
        report_(std::move(message));
}

// Without "kind" a symbol is a clip. Each kind names the keys it knows, so a key of another kind,
// such as "frames" on a sprite, is noted as unknown.
SymbolParser::Definition SymbolParser::symbol(const json& j, const std::string& where) {
    if (!j.is_object())
        throw ParseError("a symbol is an object");
    Definition d;
    const std::string kind = j.contains("kind") ? text(j["kind"], "\"kind\"") : "clip";
    if (kind == "clip") {
        d.kind = Kind::Clip;
        checkKeys(j, {"kind", "class", "shape", "children", "layers", "frames", "labels", "scenes"}, where,
                  notes_);
        displayKeys(j, d, where);
        clip(j, d, where);
    } else if (kind == "sprite") {
        d.kind = Kind::Sprite;
        checkKeys(j, {"kind", "class", "shape", "children"}, where, notes_);
        displayKeys(j, d, where);
        sprite(j, d, where);
    } else if (kind == "bitmap") {
        bitmap(j, d, where);
    } else if (kind == "font") {
        font(j, d, where);
    } else if (kind == "sound") {
        sound(j, d, where);
    } else {
        throw ParseError("unknown kind \"" + kind + "\"");
    }
    return d;
}

// The part that clips and sprites share. The drawing is parsed here and kept in the definition, so
// its faults show at loading and not when an instance is made.
void SymbolParser::displayKeys(const json& j, Definition& d, const std::string& where) {
    if (j.contains("class")) {
        if (withClasses_)
            d.className = text(j["class"], "\"class\"");
        else
            notes_.push_back(where + ": a separately loaded library has no classes; \"class\" is ignored");
    }
    if (j.contains("shape"))
        d.graphics = parseShape(j["shape"], where);
}

// A sprite has no timeline, so its children are checked against the shorter key list: "span" and
// "keys" are reported as unknown there.
void SymbolParser::sprite(const json& j, Definition& d, const std::string& where) {
    if (!j.contains("children"))
        return;
    for (const auto& child : array(j["children"], "\"children\""))
        d.children.push_back(placement(child, where, false));
}

// The order matters: scenes come first because a span may name one, and `finishSpans` comes last
// because the clip's length may depend on the labels, spans and keys read before it.
void SymbolParser::clip(const json& j, Definition& d, const std::string& where) {
    ClipFrames frames;
    if (j.contains("frames")) {
        frames.def.totalFrames = wholeNumber(j["frames"], "\"frames\"");
        if (frames.def.totalFrames < 1)
            throw ParseError("\"frames\" must be at least 1");
    }
    if (j.contains("scenes"))
        scenes(j["scenes"], frames);
    if (j.contains("labels"))
        labels(j["labels"], frames);
    if (j.contains("layers") && j.contains("children"))
        throw ParseError("a clip has \"layers\" or \"children\", not both");
    if (j.contains("layers")) {
        // Layers are numbered from 0 in the order of the file. A plain "children" list is the same
        // as a single layer 0.
        int index = 0;
        for (const auto& items : array(j["layers"], "\"layers\""))
            layer(items, index++, frames, where);
    } else if (j.contains("children")) {
        layer(j["children"], 0, frames, where);
    }
    finishSpans(frames, where);
    // The Timeline refuses an inconsistent definition with `invalid_argument`; it is passed on as
    // a ParseError, so the fault counts against this symbol like the others. `frames.def` is moved
    // from and must not be used afterwards.
    try {
        d.timeline = std::make_shared<const Timeline>(std::move(frames.def));
    } catch (const std::invalid_argument& e) {
        throw ParseError(e.what());
    }
}

void SymbolParser::scenes(const json& list, ClipFrames& frames) {
    for (const auto& scene : array(list, "\"scenes\"")) {
        if (!scene.is_array() || scene.size() != 2)
            throw ParseError("a scene is [\"name\", frameCount]");
        const std::string name = text(scene[0], "a scene name");
        const int count = wholeNumber(scene[1], "the frame count of scene \"" + name + "\"");
        // The span is taken before the total grows, so it starts right after the previous scene.
        // If two scenes share a name, `emplace` keeps the first span, though both lengths count. A
        // count below 1 gets no span and adds nothing, but is still handed to the Timeline.
        if (count >= 1)
            frames.sceneSpans.emplace(name, std::pair{frames.sceneTotal + 1, frames.sceneTotal + count});
        frames.sceneTotal += std::max(count, 0);
        frames.def.scenes.emplace_back(name, count);
    }
}

void SymbolParser::labels(const json& object, ClipFrames& frames) {
    if (!object.is_object())
        throw ParseError("\"labels\" is an object of label: frame");
    for (const auto& label : object.items()) {
        const int frame = wholeNumber(label.value(), "the frame of label \"" + label.key() + "\"");
        frames.def.labels.push_back({label.key(), frame});
        // A label can lengthen a clip that gives neither "frames" nor scenes: a label at frame 12
        // makes it at least 12 frames long.
        frames.lastNamed = std::max(frames.lastNamed, frame);
    }
}

// `span` adds one entry to `spanGiven` for each item and the placement is added below, so both
// lists share their indices. `finishSpans` depends on that pairing.
void SymbolParser::layer(const json& items, int index, ClipFrames& frames, const std::string& where) {
    for (const auto& item : array(items, "a layer")) {
        auto p = placement(item, where, true);
        p.layer = index;
        span(item, p, frames);
        // Keys count towards the clip's length just as spans do, even those outside their own
        // placement's span.
        for (const auto& key : p.keys)
            frames.lastNamed = std::max(frames.lastNamed, key.frame);
        frames.def.placements.push_back(std::move(p));
    }
}

// Accepts a scene name, a pair of first and last frame, or one number for a single frame: 5 gives
// 5 to 5.
void SymbolParser::span(const json& item, Timeline::Placement& p, ClipFrames& frames) {
    const auto span = item.find("span");
    // Noted before the early return, so that a placement without a span has its entry as well.
    frames.spanGiven.push_back(span != item.end());
    if (span == item.end())
        return;
    if (span->is_string()) {
        // Only scenes of at least one frame were given a span, so naming an empty scene is a fault
        // just like naming an unknown one.
        const auto scene = frames.sceneSpans.find(span->get<std::string>());
        if (scene == frames.sceneSpans.end())
            throw ParseError("\"span\" names no scene \"" + span->get<std::string>() + "\"");
        p.from = scene->second.first;
        p.to = scene->second.second;
    } else if (span->is_array()) {
        if (span->size() != 2)
            throw ParseError("\"span\" is n, [from, to] or a scene name");
        p.from = wholeNumber((*span)[0], "\"span\"");
        p.to = wholeNumber((*span)[1], "\"span\"");
    } else {
        p.from = p.to = wholeNumber(*span, "\"span\"");
    }
    frames.lastNamed = std::max({frames.lastNamed, p.from, p.to});
}

void SymbolParser::finishSpans(ClipFrames& frames, const std::string& where) {
    auto& def = frames.def;
    // 0 means that "frames" was not given. The scenes then decide, and without them the last frame
    // named: a label at 12 and a span of 3 to 20 make 20 frames. If nothing names a frame,
    // `lastNamed` is still 1 and the clip has one frame.
    if (def.totalFrames == 0)
        def.totalFrames = frames.sceneTotal > 0 ? frames.sceneTotal : frames.lastNamed;
    for (std::size_t i = 0; i < def.placements.size(); ++i) {
        auto& p = def.placements[i];
        // A placement without a span stays for the whole clip, which can be filled in only now
        // that the length is settled.
        if (!frames.spanGiven[i]) {
            p.from = 1;
            p.to = def.totalFrames;
        }
        for (const auto& key : p.keys) {
            // A key outside the span is noted, not removed, and does not cost the symbol.
            if (!p.covers(key.frame))
                notes_.push_back(where + ": the key at frame " + std::to_string(key.frame) + " of \"" +
                                 p.name + "\" lies outside its span");
        }
    }
}

void SymbolParser::bitmap(const json& j, Definition& d, const std::string& where) {
    d.kind = Kind::Bitmap;
    checkKeys(j, {"kind", "file", "size", "fill", "alpha", "round"}, where, notes_);
    // The two answers are equal when both keys are there or neither is, and each case is a fault.
    if (j.contains("file") == j.contains("size"))
        throw ParseError("a bitmap has a \"file\" or a \"size\"");
    if (j.contains("file")) {
        // A picture from a file needs nothing more; the size, colour and rounding below belong to
        // generated ones.
        d.file = resolveFile(text(j["file"], "\"file\""));
        return;
    }
    const auto& size = j["size"];
    if (!size.is_array() || size.size() != 2)
        throw ParseError("\"size\" is [width, height]");
    d.width = wholeNumber(size[0], "the width");
    d.height = wholeNumber(size[1], "the height");
    if (d.width < 1 || d.height < 1 || d.width > MAX_GENERATED_SIDE || d.height > MAX_GENERATED_SIDE)
        throw ParseError("a generated picture is 1 to " + std::to_string(MAX_GENERATED_SIDE) +
                         " pixels a side");
    const std::uint32_t rgb = j.contains("fill") ? colour(j["fill"], "\"fill\"") : 0xFFFFFF;
    const double alpha = j.contains("alpha") ? unitAlpha(j["alpha"], "\"alpha\"") : 1.0;
    // The alpha goes into the top byte above the colour: 0.5 is 127.5 of 255, rounded to 128 or
    // 0x80, so with "#f00" the result is 0x80FF0000.
    d.fillArgb = (std::uint32_t(std::lround(alpha * 255.0)) << 24) | rgb;
    d.round = j.contains("round") && flag(j["round"], "\"round\"");
}

void SymbolParser::font(const json& j, Definition& d, const std::string& where) {
    d.kind = Kind::Font;
    checkKeys(j, {"kind", "face", "regular", "bold"}, where, notes_);
    // A missing "face" becomes null, which `text` refuses, so the key is required without a test
    // of its own.
    d.font.face = text(j.value("face", json()), "\"face\"");
    if (j.contains("regular"))
        d.font.regularFile = resolveFontFile(text(j["regular"], "\"regular\""));
    if (j.contains("bold"))
        d.font.boldFile = resolveFontFile(text(j["bold"], "\"bold\""));
    // Without a bold file, bold text uses the regular one. It does not work the other way: a font
    // with "bold" alone has no regular file.
    if (d.font.boldFile.empty())
        d.font.boldFile = d.font.regularFile;
}

void SymbolParser::sound(const json& j, Definition& d, const std::string& where) {
    d.kind = Kind::Sound;
    checkKeys(j, {"kind", "file"}, where, notes_);
    // As with a font's face, a missing "file" turns into null and is refused by `text`.
    d.file = resolveFile(text(j.value("file", json()), "\"file\""));
}

Timeline::Placement SymbolParser::placement(const json& j, const std::string& where, bool onTimeline) {
    if (!j.is_object())
        throw ParseError("a placed instance is an object");
    // Names the instance in messages. A name that is not a string is passed over here so that the
    // check below can report it as a fault.
    const std::string at =
        where + " instance" +
        (j.contains("name") && j["name"].is_string() ? " \"" + j["name"].get<std::string>() + "\""
                                                     : std::string());
    if (onTimeline)
        reportUnknown(j,
                      {"sym", "shape", "text", "bitmap", "name", "at", "scale", "rot", "alpha", "visible",
                       "mouse", "span", "keys"},
                      at);
    else
        reportUnknown(
            j, {"sym", "shape", "text", "bitmap", "name", "at", "scale", "rot", "alpha", "visible", "mouse"},
            at);

    Timeline::Placement p;
    if (j.contains("name"))
        p.name = text(j["name"], "\"name\"");
    // Read before the keys, because the first key starts from this pose.
    parsePose(j, p.pose, at);
    if (j.contains("mouse"))
        p.mouse = flag(j["mouse"], "\"mouse\"");
    p.make = contentMaker(j, at);
    if (j.contains("keys"))
        keys(j["keys"], p, at);
    return p;
}

// Returns a function that makes the content anew for each instance. Names given to "sym" and
// "bitmap" are not looked up here but go to the makers as written.
SymbolParser::Maker SymbolParser::contentMaker(const json& j, const std::string& at) {
    const int contents = int(j.contains("sym")) + int(j.contains("shape")) + int(j.contains("text")) +
                         int(j.contains("bitmap"));
    // Two kinds of content are refused instead of one silently winning, and so is an instance with
    // none.
    if (contents != 1)
        throw ParseError(at + " needs exactly one of \"sym\", \"shape\", \"text\" or \"bitmap\"");
    if (j.contains("sym"))
        return makers_.symbol(text(j["sym"], "\"sym\""));
    if (j.contains("bitmap"))
        return makers_.bitmap(text(j["bitmap"], "\"bitmap\""));
    if (j.contains("shape")) {
        // The drawing is parsed once, and the closure shares it read-only. Each Shape made gets
        // its own copy, so drawing on one instance changes no other.
        auto graphics = std::make_shared<const Graphics>(parseShape(j["shape"], at));
        return [graphics]() -> std::shared_ptr<DisplayObject> {
            auto shape = std::make_shared<Shape>();
            shape->graphics() = *graphics;
            return shape;
        };
    }
    return makers_.text(textDesign(j["text"], at));
}

std::shared_ptr<const SymbolParser::TextDesign> SymbolParser::textDesign(const json& t,
                                                                         const std::string& at) {
    auto design = std::make_shared<TextDesign>();
    // A plain string is the short form: it sets the words and leaves everything else at the
    // defaults of TextDesign.
    if (t.is_string()) {
        design->text = t.get<std::string>();
        return design;
    }
    if (!t.is_object())
        throw ParseError(at + " \"text\" is a string or an object");
    reportUnknown(t,
                  {"text", "font", "size", "color", "bold", "align", "w", "h", "input", "maxChars",
                   "multiline", "wrap", "autoSize", "embed", "selectable"},
                  at + " text");
    readTextFormat(t, *design);
    readTextBox(t, *design);
    return design;
}

// Stores a full pose with each key. With a base at [10, 0], a key 5 giving alpha 0.5 and a key 9
// giving "at" [40, 0], key 9 holds x 40 and still alpha 0.5. Keys stay in the order given and are
// not sorted here, so values carry over in that order too.
void SymbolParser::keys(const json& list, Timeline::Placement& p, const std::string& at) {
    // Values a key does not give carry over from the key before.
    Timeline::Pose pose = p.pose;
    for (const auto& key : array(list, "\"keys\"")) {
        if (!key.is_array() || key.size() != 2 || !key[1].is_object())
            throw ParseError(at + ": a key is [frame, {changes}]");
        reportUnknown(key[1], {"at", "scale", "rot", "alpha", "visible"}, at + " key");
        const int frame = wholeNumber(key[0], "a key frame");
        parsePose(key[1], pose, at + " key");
        p.keys.push_back({frame, pose});
    }
}

// A reference starting with "@" is taken from a named root, any other from the folder passed to
// `parse`. The path is tidied as text alone, and the disk is not asked whether the file exists.
std::filesystem::path SymbolParser::resolveFile(const std::string& ref) const {
    if (!ref.empty() && ref[0] == '@') {
        const auto slash = ref.find('/');
        // In "@art/ui/a.png" the slash is at index 4, so three characters from index 1 give the
        // root "art", and "ui/a.png" is what follows it. A root without a slash names no file and
        // is refused below even when the root is known.
        const std::string root = ref.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        auto it = roots_.find(root);
        if (it == roots_.end() || slash == std::string::npos)
            throw ParseError("\"" + ref + "\" names no known folder \"@" + root + "\"");
        // The rest is checked before joining, because joining an absolute path with `/` would
        // discard the root's folder and keep the path alone.
        return (it->second / safeRelative(ref.substr(slash + 1), "a file")).lexically_normal();
    }
    return (folder_ / safeRelative(ref, "a file")).lexically_normal();
}

std::string SymbolParser::resolveFontFile(const std::string& ref) const {
    // A bare file name is looked up in the system's font folder by the font library.
    if (ref.find('/') == std::string::npos && (ref.empty() || ref[0] != '@')) {
        // Called for its check alone: an empty name or ".." throws, and a good name is returned
        // unchanged.
        safeRelative(ref, "a font file");
        return ref;
    }
    // Made absolute so that a later change of the working directory does not alter which file is
    // meant.
    return std::filesystem::absolute(resolveFile(ref)).string();
}

} // namespace rt
