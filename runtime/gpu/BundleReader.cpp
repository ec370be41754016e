/*
 * Opens a zip held in memory, parses its bundle.json and builds a Bundle of textures, clip
 * symbols, timelines and linkage names. readFile loads the archive and passes its bytes to
 * readBytes, which keeps one Archive and one parsed document alive while a Parser refers to both.
 * Parsing runs in a fixed order: atlases, images cut from them, symbols, then the timeline and
 * linkage maps, since the later stages look up what earlier ones stored. A broken rule throws
 * BundleError from wherever it is found, and readBytes turns that into a null result and an error
 * text.
 */
#include "runtime/gpu/BundleReader.h"

#include "runtime/BitmapData.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/ClipSymbol.h"
#include "runtime/gpu/Texture.h"
#include "runtime/net/PictureDecoder.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <stdexcept>
#include <zip.h>

namespace rt::gpu {

using nlohmann::json;

namespace {

/// Longest timeline accepted; far beyond any animation, it keeps a bad number from allocating.
constexpr int MAX_FRAMES = 100000;
/// Largest archive file read into memory.
constexpr std::uintmax_t MAX_ARCHIVE_BYTES = 512ull * 1024 * 1024;

// Caught in readBytes, which copies the message into the caller's `error`, so each text has to
// name the place in the bundle that was refused.
struct BundleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The archive opened from memory; closes it (and frees its source) when done.
class Archive final {
public:
    // The 0 passed to zip_source_buffer_create tells libzip not to free the buffer. It reads from
    // `bytes` directly and makes no copy, so the buffer must outlive this object.
    explicit Archive(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source)
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!zip_) {
            // A successful open takes over the source, but a failed one leaves it with the caller,
            // so it is freed here and nowhere else.
            if (source)
                zip_source_free(source);
            // Copied into a string first, because the text belongs to `error` and goes away with
            // zip_error_fini.
            const std::string why = zip_error_strerror(&error);
            zip_error_fini(&error);
            throw BundleError("not a zip archive (" + why + ")");
        }
        zip_error_fini(&error);
    }
    // Closes without writing anything back. The constructor throws when opening fails, and then no
    // destructor runs, so zip_ is not null here.
    ~Archive() { zip_discard(zip_); }
    // A copy would hold the same handle and discard it a second time.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Returns the whole uncompressed entry. The size is looked up and checked first, then the data
    // is read in a single call into a string of exactly that size.
    std::string read(const std::string& name) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip marks in `valid` which fields it filled in, so `size` is used only when its bit
        // is set.
        if (zip_stat(zip_, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw BundleError("the archive has no entry \"" + name + "\"");
        // Must come before the string is allocated, since a small compressed entry can declare a
        // very large size.
        if (stat.size > BundleReader::MAX_ENTRY_BYTES)
            throw BundleError("the entry \"" + name + "\" is too large");
        zip_file_t* file = zip_fopen(zip_, name.c_str(), 0);
        if (!file)
            throw BundleError("cannot open the entry \"" + name + "\"");
        std::string bytes(std::size_t(stat.size), '\0');
        const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        // A short read is refused as well as an error, so callers don't get an entry padded with
        // zero bytes.
        if (got < 0 || std::uint64_t(got) != stat.size)
            throw BundleError("cannot read the entry \"" + name + "\"");
        return bytes;
    }

private:
    zip_t* zip_ = nullptr;
};

// Accepts JSON integers too, so 1 and 1.0 give the same value.
double number(const json& j, const std::string& what) {
    if (!j.is_number())
        throw BundleError(what + " must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v))
        throw BundleError(what + " must be finite");
    return v;
}

// Refuses fractions by JSON type, so 2.0 fails although its value is whole. The range is checked
// on the 64-bit value before it is narrowed to int. Atlas indices pass through here as well as
// frame numbers.
int whole(const json& j, const std::string& what) {
    if (!j.is_number_integer())
        throw BundleError(what + " must be a whole number");
    const auto v = j.get<std::int64_t>();
    if (v < -MAX_FRAMES || v > MAX_FRAMES)
        throw BundleError(what + " is out of range");
    return int(v);
}

// The result refers into the document and is valid only as long as `j` is; callers that keep the
// text must copy it.
const std::string& text(const json& j, const std::string& what) {
    if (!j.is_string())
        throw BundleError(what + " must be a string");
    return j.get_ref<const std::string&>();
}

// Hands back the same reference, so that a check can wrap the value right where it is looped over
// or indexed.
const json& object(const json& j, const std::string& what) {
    if (!j.is_object())
        throw BundleError(what + " must be an object");
    return j;
}

const json& array(const json& j, const std::string& what) {
    if (!j.is_array())
        throw BundleError(what + " must be an array");
    return j;
}

// Makes a misspelt key an error instead of a silently ignored setting: "rotation" in a placement
// is refused because only "rot" is listed. A new key must be added to the list at the call as well
// as to the code that reads it. Callers check first that `j` is an object.
void onlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& what) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known)
            throw BundleError(what + " has an unknown key \"" + key + "\"");
    }
}

Point pair(const json& j, const std::string& what) {
    array(j, what);
    if (j.size() != 2)
        throw BundleError(what + " must be [x, y]");
    return {number(j[0], what), number(j[1], what)};
}

// Takes either an integer up to 0xFFFFFF or a string with a leading "#".
std::uint32_t colour(const json& j, const std::string& what) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < 0 || v > 0xFFFFFF)
            throw BundleError(what + " must be 0xRRGGBB");
        return std::uint32_t(v);
    }
    const std::string& s = text(j, what);
    // Text without "#" leaves `hex` empty, which the length check below refuses.
    std::string hex = s.size() > 1 && s[0] == '#' ? s.substr(1) : "";
    // Each short digit is doubled: "#f80" becomes "ff8800", which is read as 0xFF8800.
    if (hex.size() == 3)
        hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw BundleError(what + " must be \"#rgb\", \"#rrggbb\" or a number");
    // stoul cannot throw here, as the text is known to be exactly six hex digits.
    return std::uint32_t(std::stoul(hex, nullptr, 16));
}

/// Reads the pose values a placement or key gives over `pose`.
void readPose(const json& j, ClipSymbol::Pose& pose, const std::string& what) {
    // A key that is absent leaves its part of `pose` untouched. The keys loop in placement()
    // depends on this to carry values from one key to the next.
    if (j.contains("at")) {
        const Point at = pair(j["at"], what + " at");
        pose.x = at.x;
        pose.y = at.y;
    }
    if (j.contains("scale")) {
        if (j["scale"].is_array()) {
            const Point s = pair(j["scale"], what + " scale");
            pose.scaleX = s.x;
            pose.scaleY = s.y;
        } else {
            // A single number scales both axes alike: 2 means the same as [2, 2].
            pose.scaleX = pose.scaleY = number(j["scale"], what + " scale");
        }
    }
    // The bundle gives degrees and the pose holds radians, so 90 is stored as about 1.5708.
    if (j.contains("rot"))
        pose.rotation = number(j["rot"], what + " rot") * std::numbers::pi / 180.0;
    if (j.contains("alpha")) {
        pose.alpha = number(j["alpha"], what + " alpha");
        if (pose.alpha < 0.0 || pose.alpha > 1.0)
            throw BundleError(what + " alpha must lie in 0..1");
    }
    if (j.contains("visible")) {
        if (!j["visible"].is_boolean())
            throw BundleError(what + " visible must be true or false");
        pose.visible = j["visible"].get<bool>();
    }
}

// Walks the document and collects the parts of one Bundle. It keeps references to the archive and
// the document, so both must outlive it, and parse() moves the textures out at the end, so a
// Parser serves for one call.
class Parser final {
public:
    Parser(const Archive& archive, const json& doc) : archive_(archive), doc_(doc) {}

    std::shared_ptr<Bundle> parse() {
        object(doc_, "bundle.json");
        onlyKeys(doc_, {"format", "version", "atlases", "images", "symbols", "timelines"}, "bundle.json");
        // Indexing a const json with a missing key is undefined, so contains() has to be asked
        // first, here and in the lookups below.
        if (!doc_.contains("format") || doc_["format"] != BundleReader::FORMAT)
            throw BundleError(std::string("bundle.json is not of the format \"") + BundleReader::FORMAT +
                              "\"");
        if (!doc_.contains("version") || doc_["version"] != BundleReader::VERSION)
            throw BundleError("bundle.json has a version this reader does not know");

        readAtlases();
        readImages();
        // Builds the symbols that no timeline names too, so the linkage loop below sees them and a
        // mistake in one refuses the bundle. Those already built as a child of another come
        // straight from built_.
        if (doc_.contains("symbols")) {
            for (const auto& [id, value] : object(doc_["symbols"], "symbols").items())
                symbol(id);
        }
        Bundle::SymbolMap timelines;
        if (doc_.contains("timelines")) {
            for (const auto& [name, value] : object(doc_["timelines"], "timelines").items()) {
                const std::string& id = text(value, "timeline \"" + name + "\"");
                // symbol() would refuse the id as well, but its message could not say which
                // timeline is at fault.
                if (!symbols().contains(id))
                    throw BundleError("timeline \"" + name + "\" names the unknown symbol \"" + id + "\"");
                timelines.emplace(name, symbol(id));
            }
        }
        Bundle::SymbolMap linkages;
        // Symbols without a linkage name are skipped. emplace does not replace an existing entry,
        // so its false result reveals two symbols sharing a name.
        for (const auto& [id, built] : built_) {
            if (built->linkage().empty())
                continue;
            if (!linkages.emplace(built->linkage(), built).second)
                throw BundleError("the linkage name \"" + built->linkage() + "\" is used twice");
        }
        return std::make_shared<Bundle>(std::move(timelines), std::move(linkages), std::move(textures_));
    }

private:
    // Gives an empty object when the bundle has no symbols, so lookups simply find nothing. It is
    // static because a reference to it is returned.
    const json& symbols() const {
        static const json none = json::object();
        return doc_.contains("symbols") ? doc_["symbols"] : none;
    }

    void readAtlases() {
        if (!doc_.contains("atlases"))
            return;
        for (const auto& atlas : array(doc_["atlases"], "atlases")) {
            // The number of atlases stored so far is the index of the one being read, as each is
            // appended only at the end of its turn.
            const std::string what = "atlas " + std::to_string(atlases_.size());
            object(atlas, what);
            onlyKeys(atlas, {"file", "scale"}, what);
            if (!atlas.contains("file"))
                throw BundleError(what + " needs its \"file\"");
            const std::string& file = text(atlas["file"], what + " file");
            const double scale = atlas.contains("scale") ? number(atlas["scale"], what + " scale") : 1.0;
            if (!(scale > 0.0))
                throw BundleError(what + " scale must be above 0");
            std::string why;
            // Going through Archive::read applies the entry size limit to the picture's encoded
            // bytes before they are decoded.
            auto pixels = rt::PictureDecoder::decode(archive_.read(file), why);
            if (!pixels)
                throw BundleError(what + " \"" + file + "\": " + why);
            atlases_.push_back({std::move(pixels), scale});
        }
    }

    // Cuts the named images out of the atlases, so readAtlases must have run. Each name goes into
    // both textures_ and pivots_, which lets placement() find the pivot of any texture it has
    // found.
    void readImages() {
        if (!doc_.contains("images"))
            return;
        for (const auto& [name, image] : object(doc_["images"], "images").items()) {
            const std::string what = "image \"" + name + "\"";
            object(image, what);
            onlyKeys(image, {"atlas", "rect", "pivot"}, what);
            if (!image.contains("atlas") || !image.contains("rect"))
                throw BundleError(what + " needs \"atlas\" and \"rect\"");
            const int index = whole(image["atlas"], what + " atlas");
            if (index < 0 || std::size_t(index) >= atlases_.size())
                throw BundleError(what + " names an atlas that does not exist");
            const auto& atlas = atlases_[std::size_t(index)];
            const json& r = array(image["rect"], what + " rect");
            if (r.size() != 4)
                throw BundleError(what + " rect must be [x, y, width, height]");
            const Rectangle rect{number(r[0], what), number(r[1], what), number(r[2], what),
                                 number(r[3], what)};
            // The rectangle is measured in atlas pixels, before the atlas scale. It must have an
            // area and may touch the edge: in an atlas 256 wide, x 200 with width 56 fits, while
            // width 57 is refused.
            if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
                rect.right() > atlas.pixels->width() || rect.bottom() > atlas.pixels->height())
                throw BundleError(what + " rect lies outside its atlas");
            auto texture = std::make_shared<Texture>(atlas.pixels, rect, atlas.scale);
            const Point pivot = image.contains("pivot") ? pair(image["pivot"], what + " pivot") : Point{};
            textures_.emplace(name, std::move(texture));
            pivots_.emplace(name, pivot);
        }
    }

    /// Builds a symbol once, after the symbols it places; a symbol reached again while it is
    /// being built places itself and is refused.
    std::shared_ptr<const ClipSymbol> symbol(const std::string& id) {
        // Placements of the same id share one finished ClipSymbol.
        if (auto it = built_.find(id); it != built_.end())
            return it->second;
        if (!symbols().contains(id))
            throw BundleError("unknown symbol \"" + id + "\"");
        // If A places B and B places A, building_ holds both ids when A is asked for again, so the
        // insert fails. Without this the two would call each other without end.
        if (!building_.insert(id).second)
            throw BundleError("symbol \"" + id + "\" contains itself");
        const json& j = object(symbols()[id], "symbol \"" + id + "\"");
        const std::string what = "symbol \"" + id + "\"";
        onlyKeys(j, {"frames", "linkage", "sequences", "stops", "children", "layers"}, what);

        // Settled before the other fields, because sequences, stops and placements are all checked
        // against it.
        const int frames = j.contains("frames") ? whole(j["frames"], what + " frames") : 1;
        if (frames < 1)
            throw BundleError(what + " frames must be at least 1");
        // Frames count from 1 and the last one is included: with 10 frames, 1 and 10 pass while 0
        // and 11 are refused.
        auto inFrames = [frames, &what](int f, const std::string& field) {
            if (f < 1 || f > frames)
                throw BundleError(what + " " + field + " " + std::to_string(f) + " lies outside its frames");
            return f;
        };

        std::vector<ClipSymbol::Sequence> sequences;
        if (j.contains("sequences")) {
            for (const auto& [name, span] : object(j["sequences"], what + " sequences").items()) {
                const json& s = array(span, what + " sequence \"" + name + "\"");
                if (s.size() != 2)
                    throw BundleError(what + " sequence \"" + name + "\" must be [from, to]");
                const int from = inFrames(whole(s[0], what + " sequence"), "sequence \"" + name + "\"");
                const int to = inFrames(whole(s[1], what + " sequence"), "sequence \"" + name + "\"");
                // Equal ends are allowed and make a sequence of one frame.
                if (to < from)
                    throw BundleError(what + " sequence \"" + name + "\" ends before it starts");
                sequences.push_back({name, from, to});
            }
        }
        std::vector<int> stops;
        if (j.contains("stops")) {
            for (const auto& f : array(j["stops"], what + " stops"))
                stops.push_back(inFrames(whole(f, what + " stop"), "stop"));
        }

        if (j.contains("children") && j.contains("layers"))
            throw BundleError(what + " has both \"children\" and \"layers\"");
        std::vector<ClipSymbol::Placement> placements;
        if (j.contains("children")) {
            for (const auto& p : array(j["children"], what + " children"))
                placements.push_back(placement(p, frames, what));
        } else if (j.contains("layers")) {
            // Layers are flattened into one list in their written order, so [[a, b], [c]] gives
            // the placements a, b, c.
            for (const auto& layer : array(j["layers"], what + " layers")) {
                for (const auto& p : array(layer, what + " layer"))
                    placements.push_back(placement(p, frames, what));
            }
        }
        const std::string linkage = j.contains("linkage") ? text(j["linkage"], what + " linkage") : "";

        // Done only after the placements are read, because those calls build the child symbols and
        // need this id present to notice a cycle. A throw skips this, but it also ends the whole
        // parse.
        building_.erase(id);
        auto made = std::make_shared<const ClipSymbol>(id, frames, std::move(sequences), std::move(stops),
                                                       std::move(placements), linkage);
        built_.emplace(id, made);
        return made;
    }

    // Reads one child of a symbol that has `frames` frames. A "sym" child leads back into
    // symbol(), so the child is finished before the symbol that places it.
    ClipSymbol::Placement placement(const json& j, int frames, const std::string& owner) {
        ClipSymbol::Placement p;
        // `j` has not been checked yet, so its type and that of the name are tested here; the name
        // only makes the error messages clearer.
        const std::string what = owner + " child" +
                                 (j.is_object() && j.contains("name") && j["name"].is_string()
                                      ? " \"" + j["name"].get<std::string>() + "\""
                                      : "");
        object(j, what);
        onlyKeys(j,
                 {"img", "sym", "quad", "name", "at", "scale", "rot", "alpha", "visible", "touch", "play",
                  "span", "keys"},
                 what);
        // Counting catches both mistakes at once: no kind gives 0, and "img" together with "quad"
        // gives 2.
        const int kinds = int(j.contains("img")) + int(j.contains("sym")) + int(j.contains("quad"));
        if (kinds != 1)
            throw BundleError(what + " must be exactly one of \"img\", \"sym\" and \"quad\"");
        if (j.contains("img")) {
            const std::string& name = text(j["img"], what + " img");
            auto it = textures_.find(name);
            if (it == textures_.end())
                throw BundleError(what + " shows the unknown image \"" + name + "\"");
            p.kind = ClipSymbol::Kind::Image;
            p.texture = it->second;
            const Point pivot = pivots_.at(name);
            p.pivotX = pivot.x;
            p.pivotY = pivot.y;
        } else if (j.contains("sym")) {
            p.kind = ClipSymbol::Kind::Clip;
            p.symbol = symbol(text(j["sym"], what + " sym"));
        } else {
            const json& q = array(j["quad"], what + " quad");
            if (q.size() != 2 && q.size() != 3)
                throw BundleError(what + " quad must be [width, height, colour?]");
            p.kind = ClipSymbol::Kind::Quad;
            p.width = number(q[0], what + " quad width");
            p.height = number(q[1], what + " quad height");
            if (p.width < 0 || p.height < 0)
                throw BundleError(what + " quad size must not be negative");
            // A quad without a third value is white. A width or height of 0 is accepted.
            p.color = q.size() == 3 ? colour(q[2], what + " quad colour") : 0xFFFFFF;
        }
        if (j.contains("name"))
            p.name = text(j["name"], what + " name");
        readPose(j, p.pose, what);
        if (j.contains("touch")) {
            if (!j["touch"].is_boolean())
                throw BundleError(what + " touch must be true or false");
            p.touchable = j["touch"].get<bool>();
        }
        if (j.contains("play")) {
            if (!j["play"].is_boolean())
                throw BundleError(what + " play must be true or false");
            p.playing = j["play"].get<bool>();
        }
        // Without "span" the child is there for the whole timeline. A single number such as 5
        // means frames 5 to 5.
        p.from = 1;
        p.to = frames;
        if (j.contains("span")) {
            const json& s = j["span"];
            if (s.is_array()) {
                if (s.size() != 2)
                    throw BundleError(what + " span must be a frame or [from, to]");
                p.from = whole(s[0], what + " span");
                p.to = whole(s[1], what + " span");
            } else {
                p.from = p.to = whole(s, what + " span");
            }
            // The three tests together also keep `from` within the timeline, as it can't exceed
            // `to`.
            if (p.from < 1 || p.to > frames || p.to < p.from)
                throw BundleError(what + " span lies outside the symbol's frames");
        }
        if (j.contains("keys")) {
            // Each stored key holds a full pose, starting from the placement's own and changed
            // only by the values a key gives. With a base alpha of 1, a key at frame 5 giving
            // alpha 0.5 and one at frame 9 giving only "at", the pose stored for frame 9 has the
            // new position and still alpha 0.5.
            ClipSymbol::Pose carried = p.pose;
            // Starting at 0 lets the first key sit on frame 1. Later frames must rise strictly, so
            // a repeated frame is refused.
            int last = 0;
            for (const auto& k : array(j["keys"], what + " keys")) {
                if (!k.is_array() || k.size() != 2 || !k[1].is_object())
                    throw BundleError(what + " key must be [frame, {values}]");
                onlyKeys(k[1], {"at", "scale", "rot", "alpha", "visible"}, what + " key");
                const int frame = whole(k[0], what + " key frame");
                if (frame < 1 || frame > frames || frame <= last)
                    throw BundleError(what + " keys must be in frame order within the symbol's frames");
                last = frame;
                readPose(k[1], carried, what + " key");
                p.keys.push_back({frame, carried});
            }
        }
        return p;
    }

    struct Atlas {
        std::shared_ptr<BitmapData> pixels;
        double scale;
    };

    const Archive& archive_;
    const json& doc_;
    // The position in this list is the number that an image's "atlas" gives, so the document order
    // must be kept.
    std::vector<Atlas> atlases_;
    Bundle::TextureMap textures_;
    std::map<std::string, Point, std::less<>> pivots_;
    std::map<std::string, std::shared_ptr<const ClipSymbol>, std::less<>> built_;
    // Ids on the current chain of nested symbol() calls, as opposed to built_, which holds the
    // finished ones.
    std::set<std::string> building_;
};

} // namespace

// Loads the whole file and leaves the parsing to readBytes. The size is asked for with an error
// code, so a missing file gives a message and not an exception.
std::shared_ptr<Bundle> BundleReader::readFile(const std::filesystem::path& archive, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(archive, ec);
    if (ec) {
        error = "cannot read " + archive.string() + ": " + ec.message();
        return nullptr;
    }
    // Checked before the buffer of that size is allocated.
    if (size > MAX_ARCHIVE_BYTES) {
        error = archive.string() + " is too large for a bundle";
        return nullptr;
    }
    std::ifstream in(archive, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    // One test covers a file that could not be opened and one that yields fewer bytes than its
    // reported size.
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        error = "cannot read " + archive.string();
        return nullptr;
    }
    // `bytes` stays alive for the whole call, as the Archive made inside reads from it without a
    // copy.
    auto bundle = readBytes(bytes, error);
    if (!bundle)
        error = archive.string() + ": " + error;
    return bundle;
}

// Both `zip` and `doc` are declared before the Parser is made, because it refers to them.
std::shared_ptr<Bundle> BundleReader::readBytes(std::string_view archive, std::string& error) {
    try {
        const Archive zip(archive);
        const json doc = json::parse(zip.read("bundle.json"));
        auto bundle = Parser(zip, doc).parse();
        // Cleared only on success, so text left from an earlier call does not look like a failure.
        error.clear();
        return bundle;
    } catch (const BundleError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        // Malformed JSON makes json::parse throw its own exception type, which is reported with
        // the entry's name in front.
        error = std::string("bundle.json: ") + e.what();
    }
    return nullptr;
}

} // namespace rt::gpu
