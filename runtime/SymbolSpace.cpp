#include "runtime/SymbolSpace.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/FontLibrary.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/net/PictureDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace rt {

using nlohmann::json;

struct SymbolSpace::TextDesign {
    std::string text;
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

struct SymbolSpace::Symbol {
    Kind kind = Kind::Clip;
    std::string className;
    std::optional<Graphics> graphics;
    std::shared_ptr<const Timeline> timeline;
    std::vector<Timeline::Placement> children;

    std::filesystem::path file;
    int width = 0;
    int height = 0;
    std::uint32_t fillArgb = 0xFFFFFFFF;
    bool round = false;
    std::shared_ptr<const BitmapData> pixels;
    bool pixelsFailed = false;

    Font font;
    bool fontRegistered = false;
    bool unboundReported = false;
};

namespace {

/// A fault in one symbol: the symbol is skipped and the message reported.
class ParseError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Nested instances deeper than this are a symbol that contains itself.
constexpr int MAX_NESTING = 32;
/// Generated pictures larger than this are a typing mistake, not art.
constexpr int MAX_GENERATED_SIDE = 4096;

class DepthGuard final {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

double number(const json& j, const std::string& what) {
    if (!j.is_number())
        throw ParseError(what + " must be a number");
    return j.get<double>();
}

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

std::uint32_t colour(const json& j, const std::string& what) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < 0 || v > 0xFFFFFF)
            throw ParseError(what + " is not a colour");
        return std::uint32_t(v);
    }
    const std::string s = text(j, what);
    const bool hex = s.size() > 1 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](unsigned char c) {
                         return std::isxdigit(c) != 0;
                     });
    if (!hex || (s.size() != 4 && s.size() != 7))
        throw ParseError(what + " must be \"#rgb\" or \"#rrggbb\"");
    std::uint32_t v = std::uint32_t(std::stoul(s.substr(1), nullptr, 16));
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

/// Reports keys that nothing reads, so a typing mistake does not pass silently.
void checkKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& where,
               std::vector<std::string>& unknown) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            unknown.push_back(where + ": unknown key \"" + item.key() + "\"");
    }
}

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

void gradientFill(Graphics& g, Graphics::GradientType type, const json& cmd, const std::string& what) {
    if (cmd.size() < 2)
        throw ParseError(what + " needs its colours");
    std::vector<std::uint32_t> colours;
    for (const auto& c : array(cmd[1], what + " colours"))
        colours.push_back(colour(c, what + " colour"));
    if (colours.empty())
        throw ParseError(what + " needs its colours");
    std::vector<double> alphas(colours.size(), 1.0);
    if (cmd.size() > 2 && !cmd[2].is_null()) {
        alphas.clear();
        for (const auto& a : array(cmd[2], what + " alphas"))
            alphas.push_back(unitAlpha(a, what + " alpha"));
    }
    std::vector<double> ratios;
    if (cmd.size() > 3 && !cmd[3].is_null()) {
        for (const auto& r : array(cmd[3], what + " ratios"))
            ratios.push_back(number(r, what + " ratio"));
    } else {
        for (std::size_t i = 0; i < colours.size(); ++i)
            ratios.push_back(colours.size() == 1 ? 0.0 : 255.0 * double(i) / double(colours.size() - 1));
    }
    if (alphas.size() != colours.size() || ratios.size() != colours.size())
        throw ParseError(what + " needs one alpha and one ratio per colour");
    Matrix box = Matrix::createGradientBox(100, 100);
    if (cmd.size() > 4) {
        const auto b = numbers(array(cmd[4], what + " box"), 0, what + " box");
        if (b.size() != 4 && b.size() != 5)
            throw ParseError(what + " box is [x, y, width, height, degrees?]");
        const double radians = b.size() == 5 ? b[4] * std::numbers::pi / 180.0 : 0.0;
        box = Matrix::createGradientBox(b[2], b[3], radians, b[0], b[1]);
    }
    if (cmd.size() > 5)
        throw ParseError(what + " has too many arguments");
    g.beginGradientFill(type, std::move(colours), std::move(alphas), std::move(ratios), box);
}

Graphics parseShape(const json& commands, const std::string& where) {
    Graphics g;
    bool fillOpen = false;
    for (const auto& cmd : array(commands, where + " shape")) {
        if (!cmd.is_array() || cmd.empty())
            throw ParseError(where + ": a shape command must be a non-empty array");
        const std::string name = text(cmd[0], where + " shape command");
        const std::string what = where + " \"" + name + "\"";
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
            if (cmd.size() == 1) {
                g.lineStyle();
            } else {
                if (cmd.size() > 4)
                    throw ParseError(what + " is [\"line\", width, colour?, alpha?]");
                g.lineStyle(number(cmd[1], what + " width"), cmd.size() > 2 ? colour(cmd[2], what) : 0,
                            cmd.size() > 3 ? unitAlpha(cmd[3], what + " alpha") : 1.0);
            }
        } else if (name == "end") {
            expectArgs(numbers(cmd, 1, what), 0, what);
            g.endFill();
            fillOpen = false;
        } else {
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
                throw ParseError(where + ": unknown shape command \"" + name + "\"");
            }
        }
    }
    if (fillOpen)
        g.endFill();
    return g;
}

/// Applies the pose keys present in `j` onto `pose`.
void parsePose(const json& j, Timeline::Pose& pose, const std::string& where) {
    if (auto it = j.find("at"); it != j.end()) {
        if (!it->is_array() || it->size() != 2)
            throw ParseError(where + " \"at\" is [x, y]");
        pose.x = number((*it)[0], where + " x");
        pose.y = number((*it)[1], where + " y");
    }
    if (auto it = j.find("scale"); it != j.end()) {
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

/// A file reference may only reach below its folder: no absolute paths, no "..".
std::filesystem::path safeRelative(const std::string& ref, const std::string& where) {
    const std::filesystem::path p(ref);
    if (ref.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw ParseError(where + ": \"" + ref + "\" must be a relative path");
    for (const auto& part : p) {
        if (part == "..")
            throw ParseError(where + ": \"" + ref + "\" must not leave its folder");
    }
    return p;
}

/// A disc fills the ellipse inside the picture; edge pixels get the covered share of the
/// alpha (4 x 4 samples each), so small discs look round.
std::shared_ptr<BitmapData> generatePicture(int width, int height, std::uint32_t argb, bool round) {
    if (!round)
        return std::make_shared<BitmapData>(width, height, true, argb);
    auto data = std::make_shared<BitmapData>(width, height, true, 0);
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double alpha = double(argb >> 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = (x + (sx + 0.5) / 4.0 - rx) / rx;
                    const double dy = (y + (sy + 0.5) / 4.0 - ry) / ry;
                    inside += dx * dx + dy * dy <= 1.0 ? 1 : 0;
                }
            }
            if (inside > 0) {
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

SymbolSpace::~SymbolSpace() = default;

void SymbolSpace::report(std::string message) {
    Log::warning("symbols: " + message);
    problems_.push_back(std::move(message));
}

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
        std::sort(files.begin(), files.end());
        bool ok = true;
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

bool SymbolSpace::loadText(std::string_view source, const std::filesystem::path& folder,
                           std::string_view origin) {
    const std::string where(origin);
    json document;
    try {
        document = json::parse(source, nullptr, true, true);
    } catch (const json::parse_error& e) {
        report(where + ": not valid JSON (" + e.what() + ")");
        return false;
    }
    if (!document.is_object() || !document.contains("symbols") || !document["symbols"].is_object()) {
        report(where + ": a library file is an object with a \"symbols\" object");
        return false;
    }
    std::vector<std::string> unknown;
    checkKeys(document, {"symbols"}, where, unknown);
    for (auto& message : unknown)
        report(std::move(message));
    for (const auto& item : document["symbols"].items()) {
        const std::string symbolWhere = where + ": symbol \"" + item.key() + "\"";
        if (symbols_.contains(item.key())) {
            report(symbolWhere + " is defined again; the first definition stays");
            continue;
        }
        try {
            symbols_.emplace(item.key(), parseSymbol(item.value(), folder, symbolWhere));
        } catch (const std::exception& e) {
            report(symbolWhere + " is skipped: " + e.what());
        }
    }
    return true;
}

std::unique_ptr<SymbolSpace::Symbol>
SymbolSpace::parseSymbol(const json& j, const std::filesystem::path& folder, const std::string& where) {
    if (!j.is_object())
        throw ParseError("a symbol is an object");
    auto symbol = std::make_unique<Symbol>();
    const std::string kind = j.contains("kind") ? text(j["kind"], "\"kind\"") : "clip";
    std::vector<std::string> unknown;

    if (kind == "clip" || kind == "sprite") {
        symbol->kind = kind == "clip" ? Kind::Clip : Kind::Sprite;
        if (kind == "clip")
            checkKeys(j, {"kind", "class", "shape", "children", "layers", "frames", "labels", "scenes"},
                      where, unknown);
        else
            checkKeys(j, {"kind", "class", "shape", "children"}, where, unknown);
        if (j.contains("class")) {
            if (classes_) {
                symbol->className = text(j["class"], "\"class\"");
            } else {
                unknown.push_back(where +
                                  ": a separately loaded library has no classes; \"class\" is ignored");
            }
        }
        if (j.contains("shape"))
            symbol->graphics = parseShape(j["shape"], where);
    }

    if (kind == "sprite") {
        if (j.contains("children")) {
            for (const auto& child : array(j["children"], "\"children\""))
                symbol->children.push_back(parsePlacement(child, where, false));
        }
    } else if (kind == "clip") {
        Timeline::Definition def;
        if (j.contains("frames")) {
            def.totalFrames = wholeNumber(j["frames"], "\"frames\"");
            if (def.totalFrames < 1)
                throw ParseError("\"frames\" must be at least 1");
        }
        std::unordered_map<std::string, std::pair<int, int>> sceneSpans;
        int sceneTotal = 0;
        if (j.contains("scenes")) {
            for (const auto& scene : array(j["scenes"], "\"scenes\"")) {
                if (!scene.is_array() || scene.size() != 2)
                    throw ParseError("a scene is [\"name\", frameCount]");
                const std::string name = text(scene[0], "a scene name");
                const int count = wholeNumber(scene[1], "the frame count of scene \"" + name + "\"");
                if (count >= 1)
                    sceneSpans.emplace(name, std::pair{sceneTotal + 1, sceneTotal + count});
                sceneTotal += std::max(count, 0);
                def.scenes.emplace_back(name, count);
            }
        }
        int lastNamed = 1;
        if (j.contains("labels")) {
            if (!j["labels"].is_object())
                throw ParseError("\"labels\" is an object of label: frame");
            for (const auto& label : j["labels"].items()) {
                const int frame = wholeNumber(label.value(), "the frame of label \"" + label.key() + "\"");
                def.labels.push_back({label.key(), frame});
                lastNamed = std::max(lastNamed, frame);
            }
        }
        if (j.contains("layers") && j.contains("children"))
            throw ParseError("a clip has \"layers\" or \"children\", not both");

        // Spans are read here, where the scenes are known; a placement without one covers the
        // whole clip, whose length may only be known once every placement is read.
        std::vector<bool> spanGiven;
        auto readLayer = [&](const json& layer, int index) {
            for (const auto& item : array(layer, "a layer")) {
                auto placement = parsePlacement(item, where, true);
                placement.layer = index;
                const auto span = item.find("span");
                spanGiven.push_back(span != item.end());
                if (span != item.end()) {
                    if (span->is_string()) {
                        auto scene = sceneSpans.find(span->get<std::string>());
                        if (scene == sceneSpans.end())
                            throw ParseError("\"span\" names no scene \"" + span->get<std::string>() + "\"");
                        placement.from = scene->second.first;
                        placement.to = scene->second.second;
                    } else if (span->is_array()) {
                        if (span->size() != 2)
                            throw ParseError("\"span\" is n, [from, to] or a scene name");
                        placement.from = wholeNumber((*span)[0], "\"span\"");
                        placement.to = wholeNumber((*span)[1], "\"span\"");
                    } else {
                        placement.from = placement.to = wholeNumber(*span, "\"span\"");
                    }
                    lastNamed = std::max({lastNamed, placement.from, placement.to});
                }
                for (const auto& key : placement.keys)
                    lastNamed = std::max(lastNamed, key.frame);
                def.placements.push_back(std::move(placement));
            }
        };
        if (j.contains("layers")) {
            int index = 0;
            for (const auto& layer : array(j["layers"], "\"layers\""))
                readLayer(layer, index++);
        } else if (j.contains("children")) {
            readLayer(j["children"], 0);
        }

        const int total = def.totalFrames > 0 ? def.totalFrames : (sceneTotal > 0 ? sceneTotal : lastNamed);
        def.totalFrames = total;
        for (std::size_t i = 0; i < def.placements.size(); ++i) {
            auto& p = def.placements[i];
            if (!spanGiven[i]) {
                p.from = 1;
                p.to = total;
            }
            for (const auto& key : p.keys) {
                if (!p.covers(key.frame))
                    unknown.push_back(where + ": the key at frame " + std::to_string(key.frame) + " of \"" +
                                      p.name + "\" lies outside its span");
            }
        }
        try {
            symbol->timeline = std::make_shared<const Timeline>(std::move(def));
        } catch (const std::invalid_argument& e) {
            throw ParseError(e.what());
        }
    } else if (kind == "bitmap") {
        symbol->kind = Kind::Bitmap;
        checkKeys(j, {"kind", "file", "size", "fill", "alpha", "round"}, where, unknown);
        if (j.contains("file") == j.contains("size"))
            throw ParseError("a bitmap has a \"file\" or a \"size\"");
        if (j.contains("file")) {
            symbol->file = resolveFile(text(j["file"], "\"file\""), folder);
        } else {
            const auto& size = j["size"];
            if (!size.is_array() || size.size() != 2)
                throw ParseError("\"size\" is [width, height]");
            symbol->width = wholeNumber(size[0], "the width");
            symbol->height = wholeNumber(size[1], "the height");
            if (symbol->width < 1 || symbol->height < 1 || symbol->width > MAX_GENERATED_SIDE ||
                symbol->height > MAX_GENERATED_SIDE)
                throw ParseError("a generated picture is 1 to " + std::to_string(MAX_GENERATED_SIDE) +
                                 " pixels a side");
            const std::uint32_t rgb = j.contains("fill") ? colour(j["fill"], "\"fill\"") : 0xFFFFFF;
            const double alpha = j.contains("alpha") ? unitAlpha(j["alpha"], "\"alpha\"") : 1.0;
            symbol->fillArgb = (std::uint32_t(std::lround(alpha * 255.0)) << 24) | rgb;
            symbol->round = j.contains("round") && flag(j["round"], "\"round\"");
        }
    } else if (kind == "font") {
        symbol->kind = Kind::Font;
        checkKeys(j, {"kind", "face", "regular", "bold"}, where, unknown);
        symbol->font.face = text(j.value("face", json()), "\"face\"");
        if (j.contains("regular"))
            symbol->font.regularFile = resolveFontFile(text(j["regular"], "\"regular\""), folder);
        if (j.contains("bold"))
            symbol->font.boldFile = resolveFontFile(text(j["bold"], "\"bold\""), folder);
        if (symbol->font.boldFile.empty())
            symbol->font.boldFile = symbol->font.regularFile;
    } else if (kind == "sound") {
        symbol->kind = Kind::Sound;
        checkKeys(j, {"kind", "file"}, where, unknown);
        symbol->file = resolveFile(text(j.value("file", json()), "\"file\""), folder);
    } else {
        throw ParseError("unknown kind \"" + kind + "\"");
    }
    for (auto& message : unknown)
        report(std::move(message));
    return symbol;
}

Timeline::Placement SymbolSpace::parsePlacement(const json& j, const std::string& where, bool onTimeline) {
    if (!j.is_object())
        throw ParseError("a placed instance is an object");
    std::vector<std::string> unknown;
    const std::string at =
        where + " instance" +
        (j.contains("name") && j["name"].is_string() ? " \"" + j["name"].get<std::string>() + "\""
                                                     : std::string());
    if (onTimeline)
        checkKeys(j,
                  {"sym", "shape", "text", "bitmap", "name", "at", "scale", "rot", "alpha", "visible",
                   "mouse", "span", "keys"},
                  at, unknown);
    else
        checkKeys(
            j, {"sym", "shape", "text", "bitmap", "name", "at", "scale", "rot", "alpha", "visible", "mouse"},
            at, unknown);
    for (auto& message : unknown)
        report(std::move(message));

    Timeline::Placement p;
    if (j.contains("name"))
        p.name = text(j["name"], "\"name\"");
    parsePose(j, p.pose, at);
    if (j.contains("mouse"))
        p.mouse = flag(j["mouse"], "\"mouse\"");

    const int contents = int(j.contains("sym")) + int(j.contains("shape")) + int(j.contains("text")) +
                         int(j.contains("bitmap"));
    if (contents != 1)
        throw ParseError(at + " needs exactly one of \"sym\", \"shape\", \"text\" or \"bitmap\"");
    std::weak_ptr<SymbolSpace> space = weak_from_this();
    if (j.contains("sym")) {
        std::string linkage = text(j["sym"], "\"sym\"");
        // Reported once: a missing symbol would otherwise be reported at every entry of its span.
        auto reported = std::make_shared<bool>(false);
        p.make = [space, linkage, reported]() -> std::shared_ptr<DisplayObject> {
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
    } else if (j.contains("bitmap")) {
        std::string linkage = text(j["bitmap"], "\"bitmap\"");
        auto reported = std::make_shared<bool>(false);
        p.make = [space, linkage, reported]() -> std::shared_ptr<DisplayObject> {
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
    } else if (j.contains("shape")) {
        auto graphics = std::make_shared<const Graphics>(parseShape(j["shape"], at));
        p.make = [graphics]() -> std::shared_ptr<DisplayObject> {
            auto shape = std::make_shared<Shape>();
            shape->graphics() = *graphics;
            return shape;
        };
    } else {
        auto design = std::make_shared<TextDesign>();
        const auto& t = j["text"];
        if (t.is_string()) {
            design->text = t.get<std::string>();
        } else if (t.is_object()) {
            std::vector<std::string> textUnknown;
            checkKeys(t,
                      {"text", "font", "size", "color", "bold", "align", "w", "h", "input", "maxChars",
                       "multiline", "wrap", "autoSize", "embed", "selectable"},
                      at + " text", textUnknown);
            for (auto& message : textUnknown)
                report(std::move(message));
            if (t.contains("text"))
                design->text = text(t["text"], "\"text\"");
            if (t.contains("font"))
                design->font = text(t["font"], "\"font\"");
            if (t.contains("size"))
                design->format.size = number(t["size"], "\"size\"");
            if (t.contains("color"))
                design->format.color = colour(t["color"], "\"color\"");
            if (t.contains("bold"))
                design->format.bold = flag(t["bold"], "\"bold\"");
            if (t.contains("align")) {
                const std::string align = text(t["align"], "\"align\"");
                if (align == "left")
                    design->format.align = TextFormatAlign::Left;
                else if (align == "center")
                    design->format.align = TextFormatAlign::Center;
                else if (align == "right")
                    design->format.align = TextFormatAlign::Right;
                else
                    throw ParseError("\"align\" is \"left\", \"center\" or \"right\"");
            }
            if (t.contains("w"))
                design->width = number(t["w"], "\"w\"");
            if (t.contains("h"))
                design->height = number(t["h"], "\"h\"");
            if (t.contains("input"))
                design->input = flag(t["input"], "\"input\"");
            if (t.contains("maxChars"))
                design->maxChars = std::max(0, wholeNumber(t["maxChars"], "\"maxChars\""));
            if (t.contains("multiline"))
                design->multiline = flag(t["multiline"], "\"multiline\"");
            if (t.contains("wrap"))
                design->wrap = flag(t["wrap"], "\"wrap\"");
            if (t.contains("autoSize")) {
                const std::string mode = text(t["autoSize"], "\"autoSize\"");
                if (mode == "none")
                    design->autoSize = TextField::AutoSize::None;
                else if (mode == "left")
                    design->autoSize = TextField::AutoSize::Left;
                else if (mode == "center")
                    design->autoSize = TextField::AutoSize::Center;
                else if (mode == "right")
                    design->autoSize = TextField::AutoSize::Right;
                else
                    throw ParseError("\"autoSize\" is \"none\", \"left\", \"center\" or \"right\"");
            }
            if (t.contains("embed"))
                design->embed = flag(t["embed"], "\"embed\"");
            design->selectable = design->input;
            if (t.contains("selectable"))
                design->selectable = flag(t["selectable"], "\"selectable\"");
        } else {
            throw ParseError(at + " \"text\" is a string or an object");
        }
        p.make = [space, design]() -> std::shared_ptr<DisplayObject> {
            auto s = space.lock();
            return s ? s->makeText(*design) : nullptr;
        };
    }

    if (j.contains("keys")) {
        Timeline::Pose pose = p.pose;
        for (const auto& key : array(j["keys"], "\"keys\"")) {
            if (!key.is_array() || key.size() != 2 || !key[1].is_object())
                throw ParseError(at + ": a key is [frame, {changes}]");
            std::vector<std::string> keyUnknown;
            checkKeys(key[1], {"at", "scale", "rot", "alpha", "visible"}, at + " key", keyUnknown);
            for (auto& message : keyUnknown)
                report(std::move(message));
            const int frame = wholeNumber(key[0], "a key frame");
            parsePose(key[1], pose, at + " key");
            p.keys.push_back({frame, pose});
        }
    }
    return p;
}

std::filesystem::path SymbolSpace::resolveFile(const std::string& ref,
                                               const std::filesystem::path& folder) const {
    if (!ref.empty() && ref[0] == '@') {
        const auto slash = ref.find('/');
        const std::string root = ref.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        auto it = roots_.find(root);
        if (it == roots_.end() || slash == std::string::npos)
            throw ParseError("\"" + ref + "\" names no known folder \"@" + root + "\"");
        return (it->second / safeRelative(ref.substr(slash + 1), "a file")).lexically_normal();
    }
    return (folder / safeRelative(ref, "a file")).lexically_normal();
}

std::string SymbolSpace::resolveFontFile(const std::string& ref, const std::filesystem::path& folder) const {
    // A bare file name is looked up in the system's font folder by the font library.
    if (ref.find('/') == std::string::npos && (ref.empty() || ref[0] != '@')) {
        safeRelative(ref, "a font file");
        return ref;
    }
    return std::filesystem::absolute(resolveFile(ref, folder)).string();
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
    return symbol ? std::optional(symbol->kind) : std::nullopt;
}

std::shared_ptr<DisplayObject> SymbolSpace::createDisplayObject(std::string_view linkage) {
    Symbol* symbol = find(linkage);
    if (!symbol || (symbol->kind != Kind::Clip && symbol->kind != Kind::Sprite))
        return nullptr;
    if (makingDepth_ >= MAX_NESTING) {
        report("\"" + std::string(linkage) + "\" is nested too deeply (does a symbol contain itself?)");
        return nullptr;
    }
    DepthGuard depth(makingDepth_);

    std::shared_ptr<DisplayObject> object;
    if (!symbol->className.empty()) {
        const Factory* factory = nullptr;
        if (classes_) {
            auto it = classes_->find(symbol->className);
            if (it != classes_->end())
                factory = &it->second;
        }
        if (factory) {
            object = (*factory)();
            if (!object) {
                report("the class \"" + symbol->className + "\" of \"" + std::string(linkage) +
                       "\" made nothing");
                return nullptr;
            }
        } else if (!symbol->unboundReported) {
            symbol->unboundReported = true;
            report("the class \"" + symbol->className + "\" of \"" + std::string(linkage) +
                   "\" is not registered; its art is made without it");
        }
    }

    if (symbol->kind == Kind::Clip) {
        auto clip = object ? std::dynamic_pointer_cast<MovieClip>(object) : std::make_shared<MovieClip>();
        if (!clip) {
            report("the class \"" + symbol->className + "\" of clip \"" + std::string(linkage) +
                   "\" is not a clip");
            return nullptr;
        }
        if (symbol->graphics)
            clip->graphics() = *symbol->graphics;
        clip->linkage_ = std::string(linkage);
        clip->setTimeline(symbol->timeline);
        clip->symbolReady();
        return clip;
    }

    auto sprite = object ? std::dynamic_pointer_cast<Sprite>(object) : std::make_shared<Sprite>();
    if (!sprite) {
        report("the class \"" + symbol->className + "\" of sprite \"" + std::string(linkage) +
               "\" is not a sprite");
        return nullptr;
    }
    if (symbol->graphics)
        sprite->graphics() = *symbol->graphics;
    for (const auto& child : symbol->children) {
        if (auto instance = child.instantiate())
            sprite->addChild(std::move(instance));
    }
    if (auto* clip = dynamic_cast<MovieClip*>(sprite.get())) {
        clip->linkage_ = std::string(linkage);
        clip->symbolReady();
    }
    return sprite;
}

std::shared_ptr<MovieClip> SymbolSpace::createClip(std::string_view linkage) {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->kind != Kind::Clip)
        return nullptr;
    return std::static_pointer_cast<MovieClip>(createDisplayObject(linkage));
}

std::shared_ptr<const BitmapData> SymbolSpace::pixelsOf(Symbol& symbol, std::string_view linkage) {
    if (symbol.pixels || symbol.pixelsFailed)
        return symbol.pixels;
    if (symbol.file.empty()) {
        symbol.pixels = generatePicture(symbol.width, symbol.height, symbol.fillArgb, symbol.round);
    } else {
        std::string error;
        symbol.pixels = PictureDecoder::decodeFile(symbol.file, error);
        if (!symbol.pixels) {
            symbol.pixelsFailed = true;
            report("the picture of \"" + std::string(linkage) + "\" (" + symbol.file.string() +
                   ") cannot be read: " + error);
        }
    }
    return symbol.pixels;
}

std::shared_ptr<BitmapData> SymbolSpace::createBitmapData(std::string_view linkage) {
    Symbol* symbol = find(linkage);
    if (!symbol || symbol->kind != Kind::Bitmap)
        return nullptr;
    auto pixels = pixelsOf(*symbol, linkage);
    return pixels ? pixels->clone() : nullptr;
}

std::filesystem::path SymbolSpace::soundPath(std::string_view linkage) const {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->kind != Kind::Sound)
        return {};
    return symbol->file;
}

std::optional<SymbolSpace::Font> SymbolSpace::font(std::string_view linkage) const {
    const Symbol* symbol = find(linkage);
    if (!symbol || symbol->kind != Kind::Font)
        return std::nullopt;
    return symbol->font;
}

SymbolSpace::Factory SymbolSpace::symbolClass(std::string_view linkage) {
    const Symbol* symbol = find(linkage);
    if (!symbol || (symbol->kind != Kind::Clip && symbol->kind != Kind::Sprite))
        return {};
    return [space = weak_from_this(), name = std::string(linkage)]() -> std::shared_ptr<DisplayObject> {
        auto s = space.lock();
        return s ? s->createDisplayObject(name) : nullptr;
    };
}

std::string SymbolSpace::faceFor(const std::string& fontName) {
    Symbol* symbol = find(fontName);
    if (!symbol || symbol->kind != Kind::Font)
        return fontName;
    if (!symbol->fontRegistered) {
        symbol->fontRegistered = true;
        if (!symbol->font.regularFile.empty())
            FontLibrary::instance().registerFont(symbol->font.face, symbol->font.regularFile,
                                                 symbol->font.boldFile);
    }
    return symbol->font.face;
}

std::shared_ptr<DisplayObject> SymbolSpace::makeText(const TextDesign& design) {
    auto field = std::make_shared<TextField>();
    TextFormat format = design.format;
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
    field->setText(design.text);
    return field;
}

} // namespace rt
