/*
 * Turns a JSON bundle source and the art libraries it names into one zip archive of bundle.json
 * and atlas PNGs. The source and its includes are merged into one Source; each image is then drawn
 * from library art at the bundle's scale, given a place on an atlas shelf and copied there. The
 * archive is written under a temporary name beside the target, read back with BundleReader and
 * only then moved into place. Helpers report failure by throwing PackError, which the public
 * pack() turns into false and a message.
 */
#include "runtime/gpu/BundlePacker.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/FontLibrary.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/gpu/BundleReader.h"
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <png.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <zip.h>

namespace rt::gpu {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Carries a message meant for the person who wrote the source file, so throwers put the file,
// image or symbol name into it.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Space left between images in an atlas, so filtering never mixes neighbours.
constexpr int PADDING = 2;
/// Include files nest at most this deep (a loop is refused before that anyway).
constexpr int MAX_INCLUDE_DEPTH = 16;
/// Zip entries carry this time (1980-01-01), so the same sources always give the same archive.
constexpr time_t ENTRY_TIME = 315532800;

/// A relative path below `folder`; absolute paths and ".." are refused, so sources reach only
/// the folders they live in.
fs::path below(const fs::path& folder, const std::string& reference, const std::string& what) {
    const fs::path relative(reference);
    // The root name test matters on Windows, where "C:art" is not absolute and yet names a drive.
    if (reference.empty() || relative.is_absolute() || relative.has_root_name())
        throw PackError(what + " \"" + reference + "\" must be a relative path");
    // Whole path components are compared, so "a..b" passes, while "x/../y" is refused even though
    // it would end up inside the folder.
    for (const auto& part : relative) {
        if (part == "..")
            throw PackError(what + " \"" + reference + "\" must not leave its folder");
    }
    return folder / relative;
}

// Accepts one string or an array of strings and returns a list either way; an empty array gives an
// empty list.
std::vector<std::string> names(const json& j, const std::string& what) {
    std::vector<std::string> out;
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
        return out;
    }
    if (!j.is_array())
        throw PackError(what + " must be a file name or a list of them");
    for (const auto& item : j) {
        if (!item.is_string())
            throw PackError(what + " must list file names");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// One image to draw: `art` is the library symbol, and `rect` the part of it to keep, in the art's
// coordinates. Without a rect, draw() takes the art's own bounds.
struct ImageSource {
    std::string art;
    std::optional<Rectangle> rect;
};

/// Everything the source files say, merged.
struct Source {
    // Atlas pixels per art unit: at 2.0, art 100 units wide becomes 200 pixels wide.
    double scale = 1.0;
    std::vector<fs::path> libraries;
    std::map<std::string, ImageSource> images;
    // Both start as empty objects, because a default json value is null and a source without
    // symbols or timelines would then write null into bundle.json.
    json symbols = json::object();
    json timelines = json::object();
};

// Adds the entries of one file to those gathered so far. A name may appear in only one of the
// merged files, so the order of includes can never decide which definition wins.
void mergeObject(json& into, const json& from, const std::string& what, const fs::path& file) {
    if (!from.is_object())
        throw PackError(file.string() + ": \"" + what + "\" must be an object");
    for (const auto& [key, value] : from.items()) {
        if (into.contains(key))
            throw PackError(file.string() + ": " + what + " \"" + key + "\" is defined twice");
        into[key] = value;
    }
}

// Reads one file into `source` and recurses into its includes where they appear. `seen` and
// `source` are shared by the whole recursion; `depth` is 0 for the bundle's own file.
void readSource(const fs::path& file, Source& source, std::set<fs::path>& seen, int depth) {
    const fs::path canonical = fs::weakly_canonical(file);
    // Paths are compared in canonical form, so two spellings of one file count as the same.
    // Besides loops, this refuses a file that two others both include.
    if (!seen.insert(canonical).second)
        throw PackError(file.string() + " is included twice");
    // Includes at depth 16 are still read; one at depth 17 is refused.
    if (depth > MAX_INCLUDE_DEPTH)
        throw PackError(file.string() + ": includes nest too deep");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw PackError("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        // The last two arguments make the parser throw on bad input and skip comments in the
        // source.
        doc = json::parse(text.str(), nullptr, true, true);
    } catch (const json::exception& e) {
        throw PackError(file.string() + ": " + e.what());
    }
    if (!doc.is_object())
        throw PackError(file.string() + " must hold an object");
    // Libraries and includes are resolved against the folder of the file that names them, not that
    // of the bundle's own file.
    const fs::path folder = file.parent_path();
    for (const auto& [key, value] : doc.items()) {
        if (key == "scale") {
            if (depth > 0)
                throw PackError(file.string() + ": only the bundle's own file sets \"scale\"");
            if (!value.is_number() || !(value.get<double>() > 0.0) || value.get<double>() > 16.0)
                throw PackError(file.string() + ": \"scale\" must be a number in (0, 16]");
            source.scale = value.get<double>();
        } else if (key == "library") {
            for (const auto& name : names(value, "\"library\""))
                source.libraries.push_back(below(folder, name, "library"));
        } else if (key == "images") {
            if (!value.is_object())
                throw PackError(file.string() + ": \"images\" must be an object");
            for (const auto& [name, image] : value.items()) {
                const std::string what = file.string() + ": image \"" + name + "\"";
                if (source.images.contains(name))
                    throw PackError(what + " is defined twice");
                if (!image.is_object() || !image.contains("art") || !image["art"].is_string())
                    throw PackError(what + " needs the \"art\" symbol it is drawn from");
                ImageSource made{image["art"].get<std::string>(), std::nullopt};
                for (const auto& [field, v] : image.items()) {
                    if (field == "art")
                        continue;
                    // "rect" is the one optional field, so any other field, or a rect without
                    // exactly four numbers, ends up here.
                    if (field != "rect" || !v.is_array() || v.size() != 4 ||
                        !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); }))
                        throw PackError(what +
                                        ": only \"art\" and \"rect\": [x, y, width, height] are known");
                    made.rect = Rectangle{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(),
                                          v[3].get<double>()};
                }
                source.images.emplace(name, std::move(made));
            }
        } else if (key == "symbols") {
            mergeObject(source.symbols, value, "symbol", file);
        } else if (key == "timelines") {
            mergeObject(source.timelines, value, "timeline", file);
        } else if (key == "include") {
            for (const auto& name : names(value, "\"include\""))
                readSource(below(folder, name, "include"), source, seen, depth + 1);
        } else {
            throw PackError(file.string() + ": unknown key \"" + key + "\"");
        }
    }
}

/// The image names the symbols show, so art symbols named directly become images too.
void collectImageNames(const json& symbols, std::set<std::string>& out) {
    // Takes the "img" names from one list of placements. Entries of another shape are passed over,
    // since this pass only gathers names and does not validate the symbols.
    auto scan = [&out](const json& placements) {
        if (!placements.is_array())
            return;
        for (const auto& p : placements) {
            if (p.is_object() && p.contains("img") && p["img"].is_string())
                out.insert(p["img"].get<std::string>());
        }
    };
    for (const auto& [id, symbol] : symbols.items()) {
        if (!symbol.is_object())
            continue;
        if (symbol.contains("children"))
            scan(symbol["children"]);
        // Each layer is itself a list of placements, scanned like "children".
        if (symbol.contains("layers") && symbol["layers"].is_array()) {
            for (const auto& layer : symbol["layers"])
                scan(layer);
        }
    }
}

// A rendered image on its way into an atlas. draw() fills the name, pixels and origin.
struct Drawn {
    std::string name;
    std::shared_ptr<BitmapData> pixels;
    /// Where the image's top-left lies in the art's coordinates, in GPU units.
    Point origin;
    // Set by pack(): the index of the atlas and the image's top-left pixel in it.
    int atlas = 0;
    int x = 0;
    int y = 0;
};

// Renders one image into a bitmap of its own and remembers where that bitmap lies relative to the
// art, so the pivot can be written later.
Drawn draw(SymbolLibrary& library, rt::render::Renderer& renderer, const std::string& name,
           const ImageSource& image, double scale) {
    const std::string what = "image \"" + name + "\"";
    std::shared_ptr<rt::DisplayObject> art;
    // Bitmap symbols give only pixel data, so they are wrapped in a display object and then take
    // the same path as clips and sprites.
    if (library.kind(image.art) == SymbolLibrary::Kind::Bitmap)
        art = std::make_shared<rt::Bitmap>(library.createBitmapData(image.art), true);
    else
        art = library.createDisplayObject(image.art);
    if (!art)
        throw PackError(what + ": the library has no picture, clip or sprite \"" + image.art + "\"");
    const Rectangle area = image.rect ? *image.rect : art->getBounds(art.get());
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(area.width > 0.0) || !(area.height > 0.0))
        throw PackError(what + ": \"" + image.art + "\" draws nothing (give it a \"rect\")");
    // Whole pixels around the area, so the art keeps its exact place on the pixel grid; the
    // slack keeps a bound that is a rounding error past a whole pixel from adding a column.
    constexpr double slack = 1e-6;
    // With x 10.25, width 5.25 and scale 2, the area runs from 20.5 to 31, so left is 20 and the
    // width is 31 - 20 = 11 pixels. Had rounding made the right edge 31.0000000001, ceil without
    // the slack would give 32 and a twelfth, empty column.
    const double left = std::floor(area.x * scale + slack);
    const double top = std::floor(area.y * scale + slack);
    const int width = std::max(1, int(std::ceil(area.right() * scale - slack) - left));
    const int height = std::max(1, int(std::ceil(area.bottom() * scale - slack) - top));
    // Leaves room for padding on both sides, so an image that passes always fits the height of a
    // fresh atlas in pack().
    const int limit = BundlePacker::MAX_ATLAS_SIDE - 2 * PADDING;
    if (width > limit || height > limit)
        throw PackError(what + " is larger than an atlas");
    auto pixels = std::make_shared<BitmapData>(width, height, true, 0x00000000);
    // Scales the art and shifts it so that scaled pixel (left, top) lands on the bitmap's (0, 0).
    renderer.drawToBitmap(*pixels, *art, Matrix(scale, 0, 0, scale, -left, -top));
    return {name, std::move(pixels), {left / scale, top / scale}};
}

/// Shelf packing, tallest first; a new atlas opens when one is full.
std::vector<std::pair<int, int>> pack(std::vector<Drawn>& images) {
    // Pointers are sorted rather than the images, so the caller's vector keeps its order while the
    // placements are written straight into it.
    std::vector<Drawn*> order;
    for (auto& image : images)
        order.push_back(&image);
    // A stable sort keeps images of equal height in their incoming order, which keeps the layout
    // the same from run to run.
    std::stable_sort(order.begin(), order.end(), [](const Drawn* a, const Drawn* b) {
        return a->pixels->height() > b->pixels->height();
    });
    double area = 0.0;
    int widest = 1;
    for (const auto* image : order) {
        // Computed in double, since a sum of pixel areas could overflow an int.
        area += double(image->pixels->width() + PADDING) * double(image->pixels->height() + PADDING);
        widest = std::max(widest, image->pixels->width() + 2 * PADDING);
    }
    int side = 256;
    // Doubles the width until the widest image fits and a square of that side holds the padded
    // area plus 15 percent for gaps, or the limit is reached. Three images of 300 by 300 need 304
    // across and 3 * 302 * 302 * 1.15, about 314,654 pixels: 512 squared is 262,144, so the side
    // grows to 1024 if the limit allows.
    while (side < BundlePacker::MAX_ATLAS_SIDE && (side < widest || double(side) * side < area * 1.15))
        side *= 2;

    std::vector<std::pair<int, int>> sizes; // width, used height per atlas
    int x = PADDING, y = PADDING, shelf = 0;
    sizes.emplace_back(side, 0);
    for (auto* image : order) {
        const int w = image->pixels->width();
        const int h = image->pixels->height();
        // The shelf is full, so the next one starts below its tallest image. At side 1024 those
        // three images sit at x 2, 304 and 606, all on the first shelf.
        if (x + w + PADDING > side) {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        // The test uses the greatest allowed height, not `side`: an atlas is `side` wide but may
        // grow taller than that before another one opens.
        if (y + h + PADDING > BundlePacker::MAX_ATLAS_SIDE) {
            sizes.emplace_back(side, 0);
            x = PADDING;
            y = PADDING;
            shelf = 0;
        }
        image->atlas = int(sizes.size()) - 1;
        image->x = x;
        image->y = y;
        x += w + PADDING;
        shelf = std::max(shelf, h);
        // The height ends up as the lowest image edge plus padding, 2 + 300 + 2 = 304 in the
        // example, so no empty rows are stored below it.
        sizes.back().second = std::max(sizes.back().second, y + h + PADDING);
    }
    return sizes;
}

/// Writes straight RGBA rows without a per-row filter: flat cartoon art around empty space
/// packs as small as with the adaptive filters, and the game decodes it at start-up about
/// twice as fast, with nothing to undo row by row.
class PngWriter final {
public:
    // Each step needs the one before it, and a failure leaves the later pointers null, which
    // write() checks. `this` is handed to libpng so that onError can find the writer.
    explicit PngWriter(const fs::path& file) : out_(std::fopen(file.string().c_str(), "wb")) {
        if (out_)
            png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngWriter() {
        // libpng accepts a null write struct here, so a writer whose constructor got only part of
        // the way is destroyed the same way.
        png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
        if (out_)
            std::fclose(out_);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    /// Empty on success, else why not.
    std::string write(const BitmapData& pixels) {
        if (!out_ || !png_ || !info_)
            return "cannot open the file";
        // The row table is a member and is filled before setjmp, so a jump back from libpng skips
        // no destructor.
        rows_.resize(std::size_t(pixels.height()));
        for (int y = 0; y < pixels.height(); ++y)
            rows_[std::size_t(y)] =
                const_cast<png_bytep>(pixels.pixels().data() + std::size_t(y) * pixels.stride());
        // setjmp returns a second time, with a nonzero value, when onError jumps back; error_ then
        // holds libpng's message.
        if (setjmp(png_jmpbuf(png_)))
            return error_;
        png_init_io(png_, out_);
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png_, 9);
        png_set_IHDR(png_, info_, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png_, info_);
        png_write_image(png_, rows_.data());
        png_write_end(png_, nullptr);
        // Buffered bytes may first meet a full disk here, and the destructor ignores what fclose
        // returns.
        if (std::fflush(out_) != 0)
            return "cannot write the file";
        return {};
    }

private:
    static void onError(png_structp png, png_const_charp message) {
        static_cast<PngWriter*>(png_get_error_ptr(png))->error_ = message ? message : "libpng failed";
        // An error handler must not return to libpng, so it jumps back into write().
        png_longjmp(png, 1);
    }
    // Warnings are dropped; with no handler given, libpng would print them to stderr.
    static void onWarning(png_structp, png_const_charp) {}

    std::FILE* out_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<png_bytep> rows_;
    std::string error_;
};

void writePng(const BitmapData& pixels, const fs::path& file) {
    PngWriter writer(file);
    if (const std::string why = writer.write(pixels); !why.empty())
        throw PackError("cannot write " + file.string() + ": " + why);
}

/// Temporary files of one pack, removed whatever happens.
class TempFiles final {
public:
    // Registers the path before the file is written, so a half-written file is removed as well.
    // The path is returned so the call can stand inside the one that writes the file.
    fs::path add(fs::path file) {
        files_.push_back(std::move(file));
        return files_.back();
    }
    ~TempFiles() {
        std::error_code ec;
        // The error_code overload does not throw, as a destructor must not. A file that is already
        // gone, such as the archive part after its rename, is no error.
        for (const auto& file : files_)
            fs::remove(file, ec);
    }

private:
    std::vector<fs::path> files_;
};

// Builds the zip with the description first and the atlases after it. libzip only queues the
// entries and reads their data in zip_close, so the picture files must exist until this returns.
void writeArchive(const fs::path& file, const std::string& description,
                  const std::vector<fs::path>& atlases) {
    int code = 0;
    zip_t* zip = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        throw PackError("cannot create " + file.string());
    // Copies the error text before zip_discard frees the archive it belongs to. It always throws,
    // so no code after a call to it runs.
    auto fail = [zip](const std::string& why) {
        const std::string detail = zip_strerror(zip);
        zip_discard(zip);
        throw PackError(why + " (" + detail + ")");
    };
    auto stamp = [zip](zip_int64_t index) { zip_file_set_mtime(zip, zip_uint64_t(index), ENTRY_TIME, 0); };
    // The description must outlive zip_close, which is when libzip reads the buffer.
    zip_source_t* text = zip_source_buffer(zip, description.data(), description.size(), 0);
    const zip_int64_t textIndex = text ? zip_file_add(zip, "bundle.json", text, ZIP_FL_ENC_UTF_8) : -1;
    if (textIndex < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it must be
        // freed here.
        if (text)
            zip_source_free(text);
        fail("cannot add bundle.json");
    }
    stamp(textIndex);
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        // The entry names must match the "file" values that packOrThrow writes into the
        // description.
        const std::string entry = "atlas" + std::to_string(i) + ".png";
        zip_source_t* picture = zip_source_file(zip, atlases[i].string().c_str(), 0, -1);
        const zip_int64_t index = picture ? zip_file_add(zip, entry.c_str(), picture, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (picture)
                zip_source_free(picture);
            fail("cannot add " + entry);
        }
        // PNG is compressed already.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        stamp(index);
    }
    // A failed zip_close leaves the handle open, so fail() can still read its error and discard
    // it.
    if (zip_close(zip) != 0)
        fail("cannot write " + file.string());
}

// Runs the stages in order and throws at the first one that fails. Nothing touches the target
// archive before the final rename, so an earlier failure leaves an existing one as it was.
void packOrThrow(const fs::path& sourceFile, const fs::path& archive) {
    Source source;
    std::set<fs::path> seen;
    readSource(sourceFile, source, seen, 0);

    SymbolLibrary library;
    for (const auto& file : source.libraries) {
        if (!library.load(file))
            throw PackError("cannot read the art library " + file.string());
    }
    // Checked after all libraries are loaded, so one run reports the problems of every one of
    // them.
    if (!library.problems().empty()) {
        std::string all = "the art libraries have problems:";
        for (const auto& problem : library.problems())
            all += "\n  " + problem;
        throw PackError(all);
    }

    std::set<std::string> shown;
    collectImageNames(source.symbols, shown);
    for (const auto& name : shown) {
        // A symbol that shows "hero" without an "images" entry of that name gets the library art
        // "hero" with its own bounds.
        if (!source.images.contains(name))
            source.images.emplace(name, ImageSource{name, std::nullopt});
    }

    rt::render::Renderer renderer(rt::FontLibrary::instance());
    std::vector<Drawn> drawn;
    for (const auto& [name, image] : source.images)
        drawn.push_back(draw(library, renderer, name, image, source.scale));
    // pack() opens an atlas even for an empty list, so it is skipped when there is nothing to
    // draw.
    const auto sizes = drawn.empty() ? std::vector<std::pair<int, int>>{} : pack(drawn);

    std::vector<std::shared_ptr<BitmapData>> atlases;
    for (const auto& [width, height] : sizes)
        atlases.push_back(std::make_shared<BitmapData>(width, std::max(1, height), true, 0x00000000));
    json images = json::object();
    for (const auto& image : drawn) {
        auto& atlas = *atlases[std::size_t(image.atlas)];
        const auto& from = *image.pixels;
        for (int row = 0; row < from.height(); ++row) {
            // Copies a whole source stride per row at 4 bytes per pixel, which relies on bitmap
            // rows having no bytes between them.
            std::memcpy(atlas.pixels().data() + std::size_t(image.y + row) * atlas.stride() +
                            std::size_t(image.x) * 4,
                        from.pixels().data() + std::size_t(row) * from.stride(), from.stride());
        }
        // The pivot is where the art's own (0, 0) lies, measured from the image's top-left in art
        // units. With left 20 and scale 2 the origin is 10, so the pivot's x is -10.
        images[image.name] = {{"atlas", image.atlas},
                              {"rect", {image.x, image.y, from.width(), from.height()}},
                              {"pivot", {-image.origin.x, -image.origin.y}}};
    }

    json description = {{"format", BundleReader::FORMAT}, {"version", BundleReader::VERSION}};
    description["atlases"] = json::array();
    for (std::size_t i = 0; i < atlases.size(); ++i)
        description["atlases"].push_back(
            {{"file", "atlas" + std::to_string(i) + ".png"}, {"scale", source.scale}});
    description["images"] = std::move(images);
    description["symbols"] = source.symbols;
    description["timelines"] = source.timelines;
    // json objects keep their keys sorted, so equal sources give equal text.
    const std::string text = description.dump(1);

    std::error_code ec;
    if (!archive.parent_path().empty())
        fs::create_directories(archive.parent_path(), ec);
    TempFiles temp;
    std::vector<fs::path> pictures;
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        fs::path picture = archive;
        // += extends the file name itself, so "a.zip" gives "a.zip.atlas0.part.png" in the same
        // folder.
        picture += ".atlas" + std::to_string(i) + ".part.png";
        writePng(*atlases[i], temp.add(picture));
        pictures.push_back(picture);
    }
    // Being in the target's folder, the part file can be renamed into place without crossing file
    // systems.
    fs::path partial = archive;
    partial += ".part";
    writeArchive(temp.add(partial), text, pictures);

    // The player must accept what was packed: a mistake in the source fails the build here.
    std::string why;
    if (!BundleReader::readFile(partial, why))
        throw PackError(why);
    fs::rename(partial, archive, ec);
    if (ec)
        throw PackError("cannot move the archive into place: " + ec.message());
}

} // namespace

// Expected failures become a message and false, and success clears an older message. Exceptions of
// other types, such as bad_alloc, pass through to the caller.
bool BundlePacker::pack(const fs::path& source, const fs::path& archive, std::string& error) {
    try {
        packOrThrow(source, archive);
        error.clear();
        return true;
    } catch (const PackError& e) {
        error = e.what();
    } catch (const fs::filesystem_error& e) {
        error = e.what();
    }
    return false;
}

} // namespace rt::gpu
