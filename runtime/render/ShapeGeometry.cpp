/*
 * Turns recorded drawing commands into an ordered list of layers made of polylines, and computes a
 * hash of the same commands. Builder is a visitor that replays the commands with two flatteners
 * fed by one pen: one collects the open fill region, the other the current line. Finished strokes
 * wait in a pending list until the region they were drawn over has been pushed, which puts them
 * above its fill. Fingerprint visits the same command types without flattening anything, so a new
 * command or field has to be handled in both places.
 */
#include "runtime/render/ShapeGeometry.h"

#include "runtime/render/PathFlattener.h"
#include "runtime/render/Stroker.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <type_traits>

namespace rt::render {

namespace {

/// FNV-1a over the values of the commands.
class Fingerprint final {
public:
    // Feeds the eight bytes lowest first by shifting, so the result does not depend on the
    // machine's byte order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (i * 8)) & 0xFF;
            hash_ *= 1099511628211ull;
        }
    }
    // Negative zero compares equal to zero but has different bits; mapping both to 0.0 gives them
    // the same hash.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    void add(const Point& p) {
        add(p.x);
        add(p.y);
    }
    void add(const Rectangle& r) {
        add(r.x);
        add(r.y);
        add(r.width);
        add(r.height);
    }
    void add(const Matrix& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            add(v);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

/// Replays the commands, keeping the fill region and the strokes apart.
class Builder final {
public:
    Builder(ShapeGeometry& out, double tolerance)
        : out_(out), fill_(tolerance), stroke_(tolerance), stroker_(tolerance) {}

    void operator()(const Graphics::BeginFill& c) {
        endRegion();
        startRegion();
        region_->color = c.color & 0xFFFFFF;
        region_->alpha = c.alpha;
    }
    void operator()(const Graphics::BeginGradientFill& c) {
        endRegion();
        startRegion();
        region_->gradient = true;
        region_->radial = c.type == Graphics::GradientType::Radial;
        // The three lists may differ in length, and only complete stops are used: 3 colours, 2
        // alphas and 3 ratios give 2 stops.
        const std::size_t n = std::min({c.colors.size(), c.alphas.size(), c.ratios.size()});
        for (std::size_t i = 0; i < n; ++i)
            region_->stops.push_back({c.colors[i] & 0xFFFFFF, c.alphas[i], c.ratios[i]});
        region_->gradientMatrix = c.matrix;
    }
    void operator()(const Graphics::EndFill&) { endRegion(); }
    void operator()(const Graphics::LineStyle& c) {
        // Must run before line_ changes, because the lines collected so far belong to the old
        // style.
        flushStroke();
        line_ = c.thickness ? std::optional<Graphics::LineStyle>(c) : std::nullopt;
        stroke_.moveTo(pen_);
    }
    void operator()(const Graphics::MoveTo& c) {
        pen_ = c.to;
        fill_.moveTo(pen_);
        stroke_.moveTo(pen_);
    }
    void operator()(const Graphics::LineTo& c) {
        // The pen moves even when neither a fill nor a line is active, so whatever starts next
        // begins at the right place.
        pen_ = c.to;
        if (region_)
            fill_.lineTo(pen_);
        if (line_)
            stroke_.lineTo(pen_);
    }
    void operator()(const Graphics::CurveTo& c) {
        pen_ = c.to;
        if (region_)
            fill_.quadTo(c.control, pen_);
        if (line_)
            stroke_.quadTo(c.control, pen_);
    }
    void operator()(const Graphics::DrawRect& c) {
        primitive([&](PathFlattener& f) { f.rect(c.rect); });
    }
    void operator()(const Graphics::DrawRoundRect& c) {
        primitive([&](PathFlattener& f) { f.roundRect(c.rect, c.ellipseWidth, c.ellipseHeight); });
    }
    void operator()(const Graphics::DrawEllipse& c) {
        primitive([&](PathFlattener& f) { f.ellipse(c.box); });
    }
    void operator()(const Graphics::DrawPolygon& c) {
        primitive([&](PathFlattener& f) { f.polygon(c.points); });
    }

    void finish() {
        endRegion();
        flushPending();
    }

private:
    // Sends the same shape to whichever flatteners are active; with neither a fill nor a line it
    // draws nothing and the pen stays.
    template <class Draw> void primitive(Draw draw) {
        if (region_)
            draw(fill_);
        if (line_)
            draw(stroke_);
        // A primitive leaves the pen where the shape starts.
        const auto& lines = region_ ? fill_.polylines() : stroke_.polylines();
        if ((region_ || line_) && !lines.empty() && !lines.back().points.empty())
            pen_ = {lines.back().points.front().x, lines.back().points.front().y};
        // Opens a new subpath in both flatteners, so a following lineTo starts from the pen and
        // does not extend the shape just drawn.
        fill_.moveTo(pen_);
        stroke_.moveTo(pen_);
    }

    // Strokes made with no fill open are pushed now, which places them beneath the new region.
    void startRegion() {
        flushStroke();
        flushPending();
        region_ = ShapeGeometry::Layer{};
        // The result is dropped on purpose: whatever the flattener holds from before the region
        // must not become part of its contours.
        fill_.take();
        fill_.moveTo(pen_);
    }

    // The order matters: the open stroke is queued first, then the fill is pushed, then the queue,
    // so the strokes end up on top. With no region open, it just pushes the strokes.
    void endRegion() {
        flushStroke();
        if (region_) {
            region_->contours = fill_.take();
            // A gradient counts as visible when it has at least one stop, even if those stops are
            // transparent; a solid fill needs an alpha above zero.
            const bool visible = region_->gradient ? !region_->stops.empty() : region_->alpha > 0;
            if (visible && !region_->contours.empty())
                push(std::move(*region_));
            region_.reset();
        }
        flushPending();
    }

    // Turns the lines collected under the current style into one pending layer. The flattener is
    // emptied before the checks, so lines that are not drawn cannot leak into the next style, and
    // it restarts at the pen so that a path continues across a style change.
    void flushStroke() {
        std::vector<Polyline> lines = stroke_.take();
        stroke_.moveTo(pen_);
        if (!line_ || lines.empty() || !(line_->alpha > 0))
            return;
        ShapeGeometry::Layer layer;
        layer.color = line_->color & 0xFFFFFF;
        layer.alpha = line_->alpha;
        const double thickness = *line_->thickness;
        // A thickness of 2 is outlined here in local units and so scales with the shape; 0 or less
        // keeps the bare polylines as a hairline.
        if (thickness > 0) {
            layer.kind = ShapeGeometry::Layer::Kind::Outline;
            for (const Polyline& l : lines)
                stroker_.stroke(l, thickness, layer.contours);
        } else {
            layer.kind = ShapeGeometry::Layer::Kind::Hairline;
            layer.contours = std::move(lines);
        }
        if (!layer.contours.empty())
            pending_.push_back(std::move(layer));
    }

    void flushPending() {
        for (auto& layer : pending_)
            push(std::move(layer));
        pending_.clear();
    }

    // Every layer enters the result through here, which keeps pointCount equal to the points of
    // all layers; they are counted before the move empties the contours.
    void push(ShapeGeometry::Layer layer) {
        for (const Polyline& c : layer.contours)
            out_.pointCount += c.points.size();
        out_.layers.push_back(std::move(layer));
    }

    ShapeGeometry& out_;
    PathFlattener fill_;
    PathFlattener stroke_;
    Stroker stroker_;
    Point pen_;
    // Holds a value exactly while a fill is open.
    std::optional<ShapeGeometry::Layer> region_;
    // Empty means no line is drawn, which differs from a thickness of 0.
    std::optional<Graphics::LineStyle> line_;
    // Finished strokes in drawing order, not yet in the output.
    std::vector<ShapeGeometry::Layer> pending_;
};

} // namespace

ShapeGeometry ShapeGeometry::build(const Graphics& graphics, double tolerance) {
    ShapeGeometry geometry;
    Builder builder(geometry, tolerance);
    // The builder is passed as an lvalue, so pen, region and line style carry over from one
    // command to the next.
    for (const Graphics::Command& command : graphics.commands())
        std::visit(builder, command);
    // Closes a fill that was never ended and pushes the last strokes; without it both would be
    // lost.
    builder.finish();
    return geometry;
}

std::uint64_t ShapeGeometry::fingerprint(const Graphics& graphics) {
    Fingerprint f;
    for (const Graphics::Command& command : graphics.commands()) {
        // The command's type goes in first, otherwise a MoveTo and a LineTo to the same point
        // would hash alike.
        f.add(static_cast<std::uint64_t>(command.index()));
        std::visit(
            [&f](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, Graphics::BeginFill>) {
                    f.add(static_cast<std::uint64_t>(c.color));
                    f.add(c.alpha);
                } else if constexpr (std::is_same_v<T, Graphics::BeginGradientFill>) {
                    f.add(static_cast<std::uint64_t>(c.type));
                    // Each list is preceded by its length, so alphas {0, 1} with ratios {2} do not
                    // feed the same values as alphas {0} with ratios {1, 2}.
                    f.add(static_cast<std::uint64_t>(c.colors.size()));
                    for (auto v : c.colors)
                        f.add(static_cast<std::uint64_t>(v));
                    f.add(static_cast<std::uint64_t>(c.alphas.size()));
                    for (double v : c.alphas)
                        f.add(v);
                    f.add(static_cast<std::uint64_t>(c.ratios.size()));
                    for (double v : c.ratios)
                        f.add(v);
                    f.add(c.matrix);
                } else if constexpr (std::is_same_v<T, Graphics::LineStyle>) {
                    // No line and a thickness of 0 both add 0 below; this flag tells them apart,
                    // since one draws nothing and the other a hairline.
                    f.add(static_cast<std::uint64_t>(c.thickness.has_value()));
                    f.add(c.thickness.value_or(0));
                    f.add(static_cast<std::uint64_t>(c.color));
                    f.add(c.alpha);
                } else if constexpr (std::is_same_v<T, Graphics::MoveTo> ||
                                     std::is_same_v<T, Graphics::LineTo>) {
                    f.add(c.to);
                } else if constexpr (std::is_same_v<T, Graphics::CurveTo>) {
                    f.add(c.control);
                    f.add(c.to);
                } else if constexpr (std::is_same_v<T, Graphics::DrawRect>) {
                    f.add(c.rect);
                } else if constexpr (std::is_same_v<T, Graphics::DrawRoundRect>) {
                    f.add(c.rect);
                    f.add(c.ellipseWidth);
                    f.add(c.ellipseHeight);
                } else if constexpr (std::is_same_v<T, Graphics::DrawEllipse>) {
                    f.add(c.box);
                } else if constexpr (std::is_same_v<T, Graphics::DrawPolygon>) {
                    f.add(static_cast<std::uint64_t>(c.points.size()));
                    for (const Point& p : c.points)
                        f.add(p);
                }
            },
            command);
    }
    return f.value();
}

} // namespace rt::render
