/*
 * Paints whole frames with cairo by walking two kinds of tree, the GPU layers and the display
 * list, through one shared context. Before each object is drawn its caller saves the context and
 * multiplies in the object's matrix, and afterwards restores it, so the drawing methods work in
 * the object's own coordinates. Opacity travels down as an argument, while masks and filters go
 * through cairo groups, which hold a subtree's pixels until they are composited. Bitmap pixels
 * reach cairo through a cache of converted surfaces that lives as long as the drawer.
 */
#include "bench/cairo/CairoDrawer.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace bench {

namespace {

// Unpacks 0xRRGGBB into cairo's 0 to 1 channels: 0xFF8000 becomes 1.0, about 0.502 and 0. Bits
// above the low 24 are ignored, so opacity comes from `alpha` alone.
void setRgb(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

/// Straight colour of a premultiplied cairo pixel, a colour matrix, premultiplied again: the
/// filters work on straight colour, as ours do.
void applyColorMatrix(cairo_surface_t* surface, const rt::ColorMatrixFilter& filter) {
    // Cairo must finish its pending drawing before the pixels are touched directly.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& m = filter.matrix();
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed four per pixel, so the row is found in bytes
        // before the cast. ARGB32 pixels are native-endian words, which is why the shifts below
        // need no byte order check.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<long>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const double a = p >> 24;
            // Undoes the premultiplication: a stored red of 64 under alpha 128 gives 127.5. At
            // alpha 0 there is no colour to recover and the division must be avoided.
            const double in[4] = {a > 0 ? ((p >> 16) & 0xFF) * 255.0 / a : 0,
                                  a > 0 ? ((p >> 8) & 0xFF) * 255.0 / a : 0,
                                  a > 0 ? (p & 0xFF) * 255.0 / a : 0, a};
            double out[4];
            for (int c = 0; c < 4; ++c) {
                // The matrix holds four rows of five, in the order red, green, blue, alpha: four
                // channel weights, then an offset on the 0 to 255 scale. The alpha row therefore
                // starts at index 15.
                const double* k = m.data() + c * 5;
                out[c] =
                    std::clamp(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4], 0.0, 255.0);
            }
            // The colours are scaled by the new alpha, not the old one, so that no channel exceeds
            // alpha in the stored pixel. With alpha 127.5 and red 255, `oa` is 0.5 and both are
            // stored as 128.
            const double oa = out[3] / 255.0;
            row[x] = (std::uint32_t(out[3] + 0.5) << 24) | (std::uint32_t(out[0] * oa + 0.5) << 16) |
                     (std::uint32_t(out[1] * oa + 0.5) << 8) | std::uint32_t(out[2] * oa + 0.5);
        }
    }
    // Tells cairo that the pixels changed outside its own calls, so it does not go on using
    // anything it cached from them.
    cairo_surface_mark_dirty(surface);
}

} // namespace

// The context is created from `surface_`, so that member has to stay declared before `cr_`:
// members are initialised in declaration order.
CairoDrawer::CairoDrawer(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)),
      regular_(cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL)),
      bold_(cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD)) {}

// Drops the drawer's own references, including the one that each cache entry holds on its
// converted surface.
CairoDrawer::~CairoDrawer() {
    for (auto& [data, converted] : surfaces_)
        cairo_surface_destroy(converted.surface);
    cairo_font_face_destroy(bold_);
    cairo_font_face_destroy(regular_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool CairoDrawer::transform(const rt::Matrix& m) {
    // A singular matrix would put the context in a lasting error state: such an object shows
    // nothing anyway.
    const double det = m.a * m.d - m.b * m.c;
    // NaN would slip through the `<` comparison, hence the separate finite checks. A scale of 0 on
    // either axis gives a determinant of 0 and is refused here.
    if (!std::isfinite(det) || std::abs(det) < 1e-12 || !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return false;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    // Multiplies onto the current matrix, so a point goes through `m` first and then through the
    // matrices of the ancestors. The caller owns the save and restore around this.
    cairo_transform(cr_, &matrix);
    return true;
}

// Converts on the first request and again whenever the bitmap's version differs from the one
// recorded. The cache owns the returned surface, so callers must not destroy it; a cairo source
// pattern takes its own reference.
cairo_surface_t* CairoDrawer::surfaceOf(const std::shared_ptr<rt::BitmapData>& data) {
    // A bitmap not seen before gets an empty entry here, whose null surface forces the conversion
    // whatever its version number says.
    Converted& entry = surfaces_[data.get()];
    if (entry.surface && entry.version == data->version())
        return entry.surface;
    if (entry.surface)
        cairo_surface_destroy(entry.surface);
    entry.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data->width(), data->height());
    entry.version = data->version();
    unsigned char* out = cairo_image_surface_get_data(entry.surface);
    const int stride = cairo_image_surface_get_stride(entry.surface);
    const auto bytes = data->pixels();
    for (int y = 0; y < data->height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<long>(y) * stride);
        for (int x = 0; x < data->width(); ++x) {
            // The source is tightly packed, four bytes a pixel in the order red, green, blue,
            // alpha, while cairo's rows follow their own stride.
            const std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * data->width() + x) * 4;
            const std::uint32_t a = p[3];
            // Premultiplies with rounding to the nearest integer: 200 at alpha 128 is (25600 +
            // 127) / 255, which gives 100.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(entry.surface);
    return entry.surface;
}

void CairoDrawer::drawFrame(const rt::DisplayObject& root, std::uint32_t backgroundRgb) {
    cairo_save(cr_);
    // SOURCE replaces the pixels instead of blending over them, so nothing of the previous frame
    // remains. The restore below brings back the normal operator.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setRgb(cr_, backgroundRgb, 1.0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    for (const auto& layer : rt::gpu::GpuLayer::layers())
        drawLayer(*layer);
    cairo_save(cr_);
    // `drawObject` expects the object's matrix to be in place already, so the root's is applied
    // here, as the parent's loop does for each child.
    if (transform(root.matrix()))
        drawObject(root, 1.0, false);
    cairo_restore(cr_);
    cairo_surface_flush(surface_);
    // A cairo context keeps its error and ignores later drawing calls, so one check at the end
    // covers everything drawn on it during the frame.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_)));
}

// Draws the object, then its children in list order, so later ones land on top. `alpha` is the
// product of the ancestors' values: a child at 0.5 in a parent at 0.5 draws at 0.25. With
// `silhouette` set, the subtree is drawn as mask coverage: visibility, alpha, filters and nested
// masks are ignored, and a mask object, skipped by the normal walk, does get drawn.
void CairoDrawer::drawObject(const rt::DisplayObject& object, double alpha, bool silhouette) {
    if (!silhouette && (!object.visible() || object.isMask()))
        return;
    const double a = silhouette ? 1.0 : alpha * object.alpha();
    // Written as a negation so that NaN is refused as well. The whole subtree is skipped with the
    // object.
    if (!(a > 0))
        return;
    // Filters and masks work on the finished pixels of the subtree. `drawLayered` draws the
    // children itself, so returning here keeps them from being drawn twice.
    if (!silhouette && (!object.filters().empty() || object.mask())) {
        drawLayered(object, a);
        return;
    }
    drawContent(object, a, silhouette);
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) {
            cairo_save(cr_);
            if (transform(child->matrix()))
                drawObject(*child, a, silhouette);
            cairo_restore(cr_);
        }
}

// Draws only what the object itself shows; children are left to the caller. An object of none of
// these types, such as a plain container, adds nothing.
void CairoDrawer::drawContent(const rt::DisplayObject& object, double alpha, bool silhouette) {
    if (const auto* shape = dynamic_cast<const rt::Shape*>(&object)) {
        drawGraphics(shape->graphics(), alpha, silhouette);
    } else if (const auto* sprite = dynamic_cast<const rt::Sprite*>(&object)) {
        drawGraphics(sprite->graphics(), alpha, silhouette);
    } else if (const auto* bitmap = dynamic_cast<const rt::Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        if (!data)
            return;
        cairo_save(cr_);
        cairo_rectangle(cr_, 0, 0, data->width(), data->height());
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, surfaceOf(data), 0, 0);
        // The filter belongs to the source pattern, not to the context, so it has to be set after
        // the source.
        cairo_pattern_set_filter(cairo_get_source(cr_),
                                 bitmap->smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    } else if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        drawText(*field, alpha);
    }
}

// Collects the object and its children at full opacity in a group, runs the filters over it, then
// composites the result. Without a mask, `alpha` is applied once to the finished group, so
// overlapping children do not show through each other as they would if each were faded separately.
void CairoDrawer::drawLayered(const rt::DisplayObject& object, double alpha) {
    // The group is cut to the object's own bounds, as our offscreen layer is.
    const rt::Rectangle bounds = object.getBounds(&object);
    cairo_save(cr_);
    // The extra unit on each side leaves room for antialiased edges. The clip also limits the size
    // of the group, and so the pixels the filters must visit.
    cairo_rectangle(cr_, bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2);
    cairo_clip(cr_);
    // A group also saves the context state, so every save made inside it must be restored before
    // the matching pop.
    cairo_push_group(cr_);
    drawContent(object, 1.0, false);
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) {
            cairo_save(cr_);
            if (transform(child->matrix()))
                drawObject(*child, 1.0, false);
            cairo_restore(cr_);
        }
    cairo_pattern_t* content = cairo_pop_group(cr_);
    cairo_surface_t* pixels = nullptr;
    // The filters need direct pixel access, which only an image surface gives. `pixels` is
    // borrowed from the pattern and must not be destroyed. Each filter works on the output of the
    // one before it.
    if (cairo_pattern_get_surface(content, &pixels) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(pixels) == CAIRO_SURFACE_TYPE_IMAGE)
        for (const rt::ColorMatrixFilter& filter : object.filters())
            applyColorMatrix(pixels, filter);
    cairo_set_source(cr_, content);
    if (const auto* mask = object.mask().get()) {
        cairo_push_group(cr_);
        cairo_save(cr_);
        // The mask is placed by its concatenated matrix, not relative to the masked object, so the
        // current matrix is cleared first; otherwise the two would be multiplied together.
        cairo_identity_matrix(cr_);
        if (transform(mask->concatenatedMatrix()))
            drawObject(*mask, 1.0, true);
        cairo_restore(cr_);
        cairo_pattern_t* coverage = cairo_pop_group(cr_);
        cairo_set_source(cr_, content);
        // Only the alpha of `coverage` counts here, so the colours of the mask play no part.
        cairo_mask(cr_, coverage);
        cairo_pattern_destroy(coverage);
    } else {
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(content);
    cairo_restore(cr_);
}

// Turns the recorded commands into cairo paths, which `flush` paints at every style change. The
// style pointers refer to entries of the command list, and at most one of `solid` and `gradient`
// is set at a time.
void CairoDrawer::drawGraphics(const rt::Graphics& graphics, double alpha, bool silhouette) {
    if (graphics.empty())
        return;
    // One fill region (even-odd) and the strokes of its paths at each change of fill or line.
    const rt::Graphics::BeginFill* solid = nullptr;
    const rt::Graphics::BeginGradientFill* gradient = nullptr;
    const rt::Graphics::LineStyle* line = nullptr;
    cairo_new_path(cr_);
    auto flush = [&] {
        // No current point means that no path was gathered since the last flush, so style changes
        // in a row paint nothing.
        if (!cairo_has_current_point(cr_))
            return;
        if (solid || gradient) {
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            // As coverage, a fill is opaque white whatever its own colour, gradient or alpha.
            if (silhouette) {
                cairo_set_source_rgba(cr_, 1, 1, 1, 1);
                cairo_fill_preserve(cr_);
            } else if (solid) {
                setRgb(cr_, solid->color, solid->alpha * alpha);
                cairo_fill_preserve(cr_);
            } else {
                // The gradient is defined in a fixed space of its own, reaching 819.2 units from
                // the origin, and its matrix then places it on the shape.
                cairo_pattern_t* p = gradient->type == rt::Graphics::GradientType::Radial
                                         ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                                         : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
                // The three lists may differ in length, so only stops complete in all of them are
                // used. Ratios run from 0 to 255: 51 becomes the offset 0.2.
                const std::size_t n =
                    std::min({gradient->colors.size(), gradient->alphas.size(), gradient->ratios.size()});
                for (std::size_t i = 0; i < n; ++i) {
                    const std::uint32_t c = gradient->colors[i];
                    cairo_pattern_add_color_stop_rgba(p, gradient->ratios[i] / 255.0,
                                                      ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                                      (c & 0xFF) / 255.0, gradient->alphas[i] * alpha);
                }
                const rt::Matrix& g = gradient->matrix;
                cairo_matrix_t m;
                cairo_matrix_init(&m, g.a, g.b, g.c, g.d, g.tx, g.ty);
                // A cairo pattern matrix maps from user space to the pattern, the opposite of the
                // gradient's matrix, hence the inversion. If there is no inverse, the pattern
                // keeps its default identity matrix.
                if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS)
                    cairo_pattern_set_matrix(p, &m);
                cairo_set_source(cr_, p);
                cairo_fill_preserve(cr_);
                cairo_pattern_destroy(p);
            }
        }
        // The preserving fill left the path in place, so the same outline is now stroked on top of
        // it. A line style without a thickness strokes nothing.
        if (line && line->thickness) {
            if (silhouette)
                cairo_set_source_rgba(cr_, 1, 1, 1, 1);
            else
                setRgb(cr_, line->color, line->alpha * alpha);
            if (*line->thickness > 0) {
                cairo_set_line_width(cr_, *line->thickness);
            } else {
                // Thickness 0 means a hairline: the length of one device pixel is converted to
                // user units, so under a uniform scale of 4 the width is 0.25.
                double one = 1, zero = 0;
                cairo_device_to_user_distance(cr_, &one, &zero);
                cairo_set_line_width(cr_, std::hypot(one, zero));
            }
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr_);
        }
        cairo_new_path(cr_);
    };
    for (const rt::Graphics::Command& command : graphics.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, rt::Graphics::BeginFill>) {
                    flush();
                    solid = &c;
                    gradient = nullptr;
                } else if constexpr (std::is_same_v<T, rt::Graphics::BeginGradientFill>) {
                    flush();
                    gradient = &c;
                    solid = nullptr;
                } else if constexpr (std::is_same_v<T, rt::Graphics::EndFill>) {
                    flush();
                    solid = nullptr;
                    gradient = nullptr;
                } else if constexpr (std::is_same_v<T, rt::Graphics::LineStyle>) {
                    flush();
                    line = &c;
                } else if constexpr (std::is_same_v<T, rt::Graphics::MoveTo>) {
                    cairo_move_to(cr_, c.to.x, c.to.y);
                } else if constexpr (std::is_same_v<T, rt::Graphics::LineTo>) {
                    // Without a current point `cairo_line_to` would merely move there and draw no
                    // segment, so the line is given the origin as its start.
                    if (!cairo_has_current_point(cr_))
                        cairo_move_to(cr_, 0, 0);
                    cairo_line_to(cr_, c.to.x, c.to.y);
                } else if constexpr (std::is_same_v<T, rt::Graphics::CurveTo>) {
                    // Cairo has only cubic curves. The quadratic is raised by putting each control
                    // point two thirds of the way from an end to the original control: on one
                    // axis, start 0, control 30 and end 60 give 20 and 40.
                    double x0 = 0, y0 = 0;
                    if (cairo_has_current_point(cr_))
                        cairo_get_current_point(cr_, &x0, &y0);
                    else
                        cairo_move_to(cr_, 0, 0);
                    cairo_curve_to(cr_, x0 + 2.0 / 3 * (c.control.x - x0), y0 + 2.0 / 3 * (c.control.y - y0),
                                   c.to.x + 2.0 / 3 * (c.control.x - c.to.x),
                                   c.to.y + 2.0 / 3 * (c.control.y - c.to.y), c.to.x, c.to.y);
                } else if constexpr (std::is_same_v<T, rt::Graphics::DrawRect>) {
                    cairo_rectangle(cr_, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
                } else if constexpr (std::is_same_v<T, rt::Graphics::DrawRoundRect>) {
                    // Radii are half the ellipse size, capped at half the rectangle so that
                    // opposite corners cannot overlap: an ellipse width of 30 on a rectangle 20
                    // wide gives 10, not 15. A negative ellipse height means the same as the
                    // width.
                    const double rx = std::min(c.ellipseWidth / 2, c.rect.width / 2),
                                 ry = std::min((c.ellipseHeight < 0 ? c.ellipseWidth : c.ellipseHeight) / 2,
                                               c.rect.height / 2);
                    const double x = c.rect.x, y = c.rect.y, w = c.rect.width, h = c.rect.height;
                    // Adds a quarter of a unit circle under a temporary scale. The scale is undone
                    // before any stroke, so the line width is not stretched with it. The 1e-9
                    // floor keeps a zero radius from making the matrix singular.
                    auto corner = [&](double cx, double cy, double from) {
                        cairo_save(cr_);
                        cairo_translate(cr_, cx, cy);
                        cairo_scale(cr_, std::max(rx, 1e-9), std::max(ry, 1e-9));
                        cairo_arc(cr_, 0, 0, 1, from, from + std::numbers::pi / 2);
                        cairo_restore(cr_);
                    };
                    // Prevents a line from the previous shape to the first arc. The later arcs are
                    // meant to connect: cairo joins each to the one before with a straight line,
                    // which forms the sides.
                    cairo_new_sub_path(cr_);
                    corner(x + w - rx, y + ry, -std::numbers::pi / 2);
                    corner(x + w - rx, y + h - ry, 0);
                    corner(x + rx, y + h - ry, std::numbers::pi / 2);
                    corner(x + rx, y + ry, std::numbers::pi);
                    cairo_close_path(cr_);
                } else if constexpr (std::is_same_v<T, rt::Graphics::DrawEllipse>) {
                    // As with the rounded rectangle, a new subpath avoids a connecting line, and
                    // the scale applies to the path only.
                    cairo_new_sub_path(cr_);
                    cairo_save(cr_);
                    cairo_translate(cr_, c.box.x + c.box.width / 2, c.box.y + c.box.height / 2);
                    cairo_scale(cr_, std::max(c.box.width / 2, 1e-9), std::max(c.box.height / 2, 1e-9));
                    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
                    cairo_restore(cr_);
                    cairo_close_path(cr_);
                } else if constexpr (std::is_same_v<T, rt::Graphics::DrawPolygon>) {
                    // Leaves only the visitor for this command; the loop carries on with the next
                    // one.
                    if (c.points.empty())
                        return;
                    cairo_move_to(cr_, c.points[0].x, c.points[0].y);
                    for (std::size_t i = 1; i < c.points.size(); ++i)
                        cairo_line_to(cr_, c.points[i].x, c.points[i].y);
                    cairo_close_path(cr_);
                }
            },
            command);
    }
    // The last path has no style change after it to trigger the painting.
    flush();
}

void CairoDrawer::drawText(const rt::TextField& field, double alpha) {
    // The background comes before the check for empty text, so an empty field still shows its box.
    if (field.background()) {
        setRgb(cr_, field.backgroundColor(), alpha);
        cairo_rectangle(cr_, 0, 0, field.boxWidth(), field.boxHeight());
        cairo_fill(cr_);
    }
    if (field.text().empty())
        return;
    const rt::TextFormat& format = field.getTextFormat();
    cairo_save(cr_);
    cairo_rectangle(cr_, 0, 0, field.boxWidth(), field.boxHeight());
    cairo_clip(cr_);
    // Unset format values fall back to the regular face, size 12 and black.
    cairo_set_font_face(cr_, format.bold.value_or(false) ? bold_ : regular_);
    cairo_set_font_size(cr_, format.size.value_or(12));
    setRgb(cr_, format.color.value_or(0), alpha);
    for (const rt::TextField::Line& line : field.lines()) {
        if (line.text.empty())
            continue;
        // Cairo places text by its baseline, so the ascent is added to the line's position: a line
        // at y 2 with an ascent of 11 is drawn at 13.
        cairo_move_to(cr_, line.x, line.y + line.ascent);
        cairo_show_text(cr_, line.text.c_str());
    }
    cairo_restore(cr_);
}

void CairoDrawer::drawLayer(const rt::gpu::GpuLayer& layer) {
    const rt::Rectangle& port = layer.viewPort();
    const double sw = layer.stageWidth(), sh = layer.stageHeight();
    // Guards the divisions below; the negated comparisons refuse NaN along with zero and negative
    // sizes.
    if (port.isEmpty() || !(sw > 0) || !(sh > 0))
        return;
    cairo_save(cr_);
    cairo_rectangle(cr_, port.x, port.y, port.width, port.height);
    cairo_clip(cr_);
    const auto& stage = *layer.gpuStage();
    // Stretches the stage size onto the view port: a port 640 wide over a stage of 320 scales x by
    // 2. The clip was set before this, so it stays in the coordinates of the frame.
    if (transform(rt::Matrix(port.width / sw, 0, 0, port.height / sh, port.x, port.y)) &&
        transform(stage.transformationMatrix()))
        drawGpu(stage, 1.0, false);
    cairo_restore(cr_);
}

// The GPU tree's counterpart of `drawObject`, with the object's matrix already applied by the
// caller. `asMask` ignores visibility, alpha and nested masks, but an object not on the frame is
// skipped even then.
void CairoDrawer::drawGpu(const rt::gpu::GpuDisplayObject& object, double alpha, bool asMask) {
    if (!object.onFrame())
        return;
    if (!asMask) {
        if (!object.visible() || object.isMask())
            return;
        alpha *= object.alpha();
        if (alpha <= 0)
            return;
    }
    const bool masked = !asMask && object.mask();
    // The group opens with the object's matrix in force, and the mask's matrix is later multiplied
    // onto it, so the mask is placed in the object's own space.
    if (masked)
        cairo_push_group(cr_);
    drawGpuContent(object, asMask ? 1.0 : alpha);
    if (const auto* sprite = dynamic_cast<const rt::gpu::GpuSprite*>(&object))
        for (const auto& child : sprite->children()) {
            cairo_save(cr_);
            if (transform(child->transformationMatrix()))
                drawGpu(*child, alpha, asMask);
            cairo_restore(cr_);
        }
    if (masked) {
        // The content group is closed before the coverage group opens, so the mask is not drawn
        // into the content. The content already carries its alpha, and the masking adds none.
        cairo_pattern_t* content = cairo_pop_group(cr_);
        cairo_push_group(cr_);
        cairo_save(cr_);
        if (transform(object.mask()->transformationMatrix()))
            drawGpu(*object.mask(), 1.0, true);
        cairo_restore(cr_);
        cairo_pattern_t* coverage = cairo_pop_group(cr_);
        cairo_set_source(cr_, content);
        cairo_mask(cr_, coverage);
        cairo_pattern_destroy(coverage);
        cairo_pattern_destroy(content);
    }
}

// Draws the object's own quad or image; any other type, or an image without a texture or bitmap,
// shows nothing.
void CairoDrawer::drawGpuContent(const rt::gpu::GpuDisplayObject& object, double alpha) {
    if (const auto* quad = dynamic_cast<const rt::gpu::GpuQuad*>(&object)) {
        setRgb(cr_, quad->color(), std::min(alpha, 1.0));
        cairo_rectangle(cr_, 0, 0, quad->quadWidth(), quad->quadHeight());
        cairo_fill(cr_);
        return;
    }
    const auto* image = dynamic_cast<const rt::gpu::GpuImage*>(&object);
    if (!image || !image->texture() || !image->texture()->bitmapData())
        return;
    const rt::gpu::Texture& texture = *image->texture();
    const rt::Rectangle& region = texture.region();
    cairo_save(cr_);
    // The region is measured in texture pixels, so dividing by the scale gives the displayed size:
    // a region 100 wide at scale 2 covers 50 units.
    cairo_scale(cr_, 1.0 / texture.scale(), 1.0 / texture.scale());
    cairo_rectangle(cr_, 0, 0, region.width, region.height);
    cairo_clip(cr_);
    // Shifts the bitmap so that the region's corner lands on the origin: a region starting at x 64
    // is drawn with an offset of -64. The clip hides the rest of the bitmap.
    cairo_set_source_surface(cr_, surfaceOf(texture.bitmapData()), -region.x, -region.y);
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             image->smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr_, std::min(alpha, 1.0));
    cairo_restore(cr_);
}

} // namespace bench
