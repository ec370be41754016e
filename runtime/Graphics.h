#pragma once

#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace rt {

/// Recorded vector drawing of a Shape or Sprite.
///
/// Drawing calls append commands to `commands()`, which renderers replay in order. Filling
/// follows the phone runtime: every path drawn between a beginFill / beginGradientFill and the
/// next fill change or endFill forms one filled region under the even-odd rule (a rectangle
/// drawn inside another makes a hole); open paths are closed for filling; paths drawn with no
/// fill active are only stroked. The active line style strokes every path segment.
class Graphics final {
public:
    enum class GradientType { Linear, Radial };

    struct BeginFill {
        std::uint32_t color; ///< 0xRRGGBB
        double alpha;        ///< 0..1; a fill of alpha 0 is invisible but still hit
    };
    struct BeginGradientFill {
        GradientType type;
        std::vector<std::uint32_t> colors; ///< 0xRRGGBB each
        std::vector<double> alphas;        ///< 0..1, one per colour
        std::vector<double> ratios;        ///< 0..255, one per colour, ascending
        Matrix matrix;                     ///< maps the unit gradient box (see createGradientBox)
    };
    struct LineStyle {
        /// Pixels; nullopt switches strokes off. 0 is a hairline.
        std::optional<double> thickness;
        std::uint32_t color;
        double alpha;
    };
    struct MoveTo {
        Point to;
    };
    struct LineTo {
        Point to;
    };
    struct CurveTo {
        Point control;
        Point to;
    };
    struct DrawRect {
        Rectangle rect;
    };
    /// Corners rounded by ellipses of ellipseWidth x ellipseHeight.
    struct DrawRoundRect {
        Rectangle rect;
        double ellipseWidth;
        double ellipseHeight;
    };
    /// drawCircle and drawEllipse both record the ellipse's bounding box.
    struct DrawEllipse {
        Rectangle box;
    };
    /// A closed polygon.
    struct DrawPolygon {
        std::vector<Point> points;
    };
    struct EndFill {};

    using Command = std::variant<BeginFill, BeginGradientFill, LineStyle, MoveTo, LineTo, CurveTo, DrawRect,
                                 DrawRoundRect, DrawEllipse, DrawPolygon, EndFill>;

    void beginFill(std::uint32_t color, double alpha = 1.0);
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& matrix = {});
    void endFill();
    /// `thickness` nullopt (the default) switches strokes off.
    void lineStyle(std::optional<double> thickness = std::nullopt, std::uint32_t color = 0,
                   double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double x, double y);
    void drawRect(double x, double y, double width, double height);
    /// `ellipseHeight` < 0 means the same as `ellipseWidth`.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1.0);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawPolygon(std::vector<Point> points);
    /// Forgets every command, fill and line style.
    void clear();

    /// The recorded commands, oldest first.
    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    /// Bounds of fills and strokes (strokes widen by half their thickness); nullopt when
    /// nothing is drawn.
    std::optional<Rectangle> bounds() const;
    /// Whether a local point lies in a filled region or on a stroke.
    bool hitTest(const Point& p) const;

private:
    /// One path of a filled region, curves and ellipses flattened; closed implicitly.
    using Contour = std::vector<Point>;
    struct Region {
        std::vector<Contour> contours;
    };
    struct StrokeSegment {
        Point from;
        Point to;
        double halfWidth;
    };
    /// The commands replayed into flat polygons and stroke segments, built on first use.
    struct Geometry {
        std::vector<Region> regions;
        std::vector<StrokeSegment> strokes;
        std::optional<Rectangle> bounds;
    };

    const Geometry& geometry() const;
    void record(Command command);

    std::vector<Command> commands_;
    mutable std::optional<Geometry> geometry_;
};

} // namespace rt
