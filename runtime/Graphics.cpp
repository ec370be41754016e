/*
 * Records drawing calls as a command list and answers bounds and hit questions from a flattened
 * copy of it. Each drawing method appends a command through record(), which also drops the cached
 * geometry. The next bounds() or hitTest() replays the list through GeometryBuilder, which turns
 * curves and ellipses into straight segments and sorts them into filled regions and stroke
 * segments. Order matters in the replay, because pen position, fill state and line width carry
 * over from one command to the next.
 */
#include "runtime/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace rt {

namespace {

constexpr int curveSteps = 16;
constexpr int cornerSteps = 8;
constexpr int ellipseSteps = 64;

/// Replays commands into the flat geometry, tracking pen, fill and line style as the runtime
/// does.
class GeometryBuilder {
public:
    struct Output {
        std::vector<std::vector<std::vector<Point>>> regions;
        std::vector<std::tuple<Point, Point, double>> strokes;
    };

    void beginRegion(bool filled) {
        // The old region must end first, since closePath() appends to the last entry of
        // out.regions. The pen is kept, so a path may start where it stood before the fill began.
        endRegion();
        filled_ = filled;
        if (filled_)
            out.regions.emplace_back();
    }
    void endRegion() {
        closePath();
        filled_ = false;
    }
    void setStroke(std::optional<double> thickness) {
        // A hairline (0) is one pixel wide on screen.
        halfWidth_ = thickness ? std::max(*thickness, 1.0) / 2.0 : std::optional<double>{};
    }
    void moveTo(const Point& p) {
        closePath();
        pen_ = p;
    }
    // The pen's position becomes the first point only when the path is empty, so a filled path
    // starts where the last move or line ended. Each stroke segment keeps the width in force when
    // it was drawn.
    void lineTo(const Point& p) {
        if (filled_) {
            if (path_.empty())
                path_.push_back(pen_);
            path_.push_back(p);
        }
        if (halfWidth_)
            out.strokes.emplace_back(pen_, p, *halfWidth_);
        pen_ = p;
    }
    void curveTo(const Point& control, const Point& to) {
        // lineTo() moves the pen, so the start is copied first. For a curve from (0, 0) by (10,
        // 20) to (20, 0), step 8 has t = 0.5 and gives (10, 10); the last step has t = 1 and lands
        // on the end point.
        const Point from = pen_;
        for (int i = 1; i <= curveSteps; ++i) {
            const double t = double(i) / curveSteps;
            const double u = 1.0 - t;
            lineTo({u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                    u * u * from.y + 2 * u * t * control.y + t * t * to.y});
        }
    }
    /// A closed shape of its own (rectangles, ellipses, polygons).
    void closedShape(const std::vector<Point>& points) {
        if (points.empty())
            return;
        moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            lineTo(points[i]);
        // This explicit last edge makes the outline stroke all the way round, as closePath() adds
        // none.
        lineTo(points.front());
        closePath();
    }

    Output out;

private:
    void closePath() {
        // Fewer than three points enclose no area, and hitTest() relies on contours not being
        // empty.
        if (filled_ && path_.size() >= 3)
            out.regions.back().push_back(std::move(path_));
        // Filled paths close themselves for filling; the stroke does not draw that edge.
        path_.clear();
    }

    bool filled_ = false;
    std::optional<double> halfWidth_;
    Point pen_;
    std::vector<Point> path_;
};

std::vector<Point> ellipsePoints(const Rectangle& box) {
    std::vector<Point> points;
    const double rx = box.width / 2, ry = box.height / 2;
    const double cx = box.x + rx, cy = box.y + ry;
    for (int i = 0; i < ellipseSteps; ++i) {
        const double a = 2 * std::numbers::pi * i / ellipseSteps;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

std::vector<Point> roundRectPoints(const Rectangle& r, double ellipseWidth, double ellipseHeight) {
    // The ellipse sizes are full diameters, and the radii stop at half the side: width 20 with
    // ellipseWidth 50 gives rx = 10. std::abs keeps the upper limit from falling below 0 when a
    // side is negative, which std::clamp does not allow.
    const double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(r.width) / 2);
    const double ry = std::clamp(ellipseHeight / 2, 0.0, std::abs(r.height) / 2);
    if (rx <= 0 || ry <= 0)
        return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    std::vector<Point> points;
    // Corner centres clockwise from the top-right, each swept a quarter turn.
    const Point centres[4] = {{r.right() - rx, r.y + ry},
                              {r.right() - rx, r.bottom() - ry},
                              {r.x + rx, r.bottom() - ry},
                              {r.x + rx, r.y + ry}};
    for (int corner = 0; corner < 4; ++corner) {
        const double startAngle = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        // Both ends of the quarter turn are included, giving 9 points a corner; the straight sides
        // come from joining one corner's last point to the next one's first.
        for (int i = 0; i <= cornerSteps; ++i) {
            const double a = startAngle + (std::numbers::pi / 2) * i / cornerSteps;
            points.push_back({centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a)});
        }
    }
    return points;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the place along the segment nearest to p. For p = (13, 4) and a segment from (0, 0) to
    // (10, 0), t = 1.3 is clamped to 1 and the distance is 5. A segment of no length counts as a
    // point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void include(std::optional<Rectangle>& bounds, double l, double t, double r, double b) {
    if (bounds) {
        l = std::min(l, bounds->x);
        t = std::min(t, bounds->y);
        r = std::max(r, bounds->right());
        b = std::max(b, bounds->bottom());
    }
    bounds = Rectangle{l, t, r - l, b - t};
}

} // namespace

void Graphics::record(Command command) {
    commands_.push_back(std::move(command));
    geometry_.reset();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    record(BeginFill{color & 0xFFFFFFu, alpha});
}

void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors,
                                 std::vector<double> alphas, std::vector<double> ratios,
                                 const Matrix& matrix) {
    record(BeginGradientFill{type, std::move(colors), std::move(alphas), std::move(ratios), matrix});
}

void Graphics::endFill() {
    record(EndFill{});
}

void Graphics::lineStyle(std::optional<double> thickness, std::uint32_t color, double alpha) {
    record(LineStyle{thickness, color & 0xFFFFFFu, alpha});
}

void Graphics::moveTo(double x, double y) {
    record(MoveTo{{x, y}});
}
void Graphics::lineTo(double x, double y) {
    record(LineTo{{x, y}});
}
void Graphics::curveTo(double controlX, double controlY, double x, double y) {
    record(CurveTo{{controlX, controlY}, {x, y}});
}
void Graphics::drawRect(double x, double y, double width, double height) {
    record(DrawRect{{x, y, width, height}});
}
void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    record(
        DrawRoundRect{{x, y, width, height}, ellipseWidth, ellipseHeight < 0 ? ellipseWidth : ellipseHeight});
}
void Graphics::drawCircle(double x, double y, double radius) {
    record(DrawEllipse{{x - radius, y - radius, 2 * radius, 2 * radius}});
}
void Graphics::drawEllipse(double x, double y, double width, double height) {
    record(DrawEllipse{{x, y, width, height}});
}
void Graphics::drawPolygon(std::vector<Point> points) {
    record(DrawPolygon{std::move(points)});
}

void Graphics::clear() {
    commands_.clear();
    geometry_.reset();
}

// Fills the mutable cache from a const method; the returned reference holds only until the next
// record() or clear().
const Graphics::Geometry& Graphics::geometry() const {
    if (geometry_)
        return *geometry_;
    GeometryBuilder builder;
    for (const auto& command : commands_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // Colours and alphas are ignored, so an invisible fill is still hit. A command
                // type without a branch here would be skipped silently.
                if constexpr (std::is_same_v<T, BeginFill> || std::is_same_v<T, BeginGradientFill>)
                    builder.beginRegion(true);
                else if constexpr (std::is_same_v<T, EndFill>)
                    builder.beginRegion(false);
                else if constexpr (std::is_same_v<T, LineStyle>)
                    builder.setStroke(c.thickness);
                else if constexpr (std::is_same_v<T, MoveTo>)
                    builder.moveTo(c.to);
                else if constexpr (std::is_same_v<T, LineTo>)
                    builder.lineTo(c.to);
                else if constexpr (std::is_same_v<T, CurveTo>)
                    builder.curveTo(c.control, c.to);
                else if constexpr (std::is_same_v<T, DrawRect>)
                    builder.closedShape(roundRectPoints(c.rect, 0, 0));
                else if constexpr (std::is_same_v<T, DrawRoundRect>)
                    builder.closedShape(roundRectPoints(c.rect, c.ellipseWidth, c.ellipseHeight));
                else if constexpr (std::is_same_v<T, DrawEllipse>)
                    builder.closedShape(ellipsePoints(c.box));
                else if constexpr (std::is_same_v<T, DrawPolygon>)
                    builder.closedShape(c.points);
            },
            command);
    }
    // Stores the last path of a fill that was never ended.
    builder.endRegion();

    Geometry g;
    for (auto& contours : builder.out.regions) {
        // Bounds are gathered before the contours are moved out below.
        for (const auto& contour : contours) {
            for (const auto& p : contour)
                include(g.bounds, p.x, p.y, p.x, p.y);
        }
        g.regions.push_back(Region{std::move(contours)});
    }
    for (const auto& [from, to, half] : builder.out.strokes) {
        include(g.bounds, std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
                std::max(from.x, to.x) + half, std::max(from.y, to.y) + half);
        g.strokes.push_back({from, to, half});
    }
    geometry_ = std::move(g);
    return *geometry_;
}

std::optional<Rectangle> Graphics::bounds() const {
    return geometry().bounds;
}

bool Graphics::hitTest(const Point& p) const {
    const Geometry& g = geometry();
    if (!g.bounds || !g.bounds->contains(p))
        return false;
    for (const auto& region : g.regions) {
        // Even-odd over every path of the region: nested paths cut holes.
        bool inside = false;
        for (const auto& contour : region.contours) {
            // Starting j at the last point adds the edge that closes the contour.
            for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
                const Point& a = contour[i];
                const Point& b = contour[j];
                // Counts the edges crossed by a ray going right from p. With a 0..10 square and a
                // 4..6 square in one region, (5, 5) crosses the edges at x = 10 and x = 6, two
                // flips, so it lies in the hole. The first test also rules out horizontal edges,
                // and with them a division by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
        }
        if (inside)
            return true;
    }
    // Measuring by distance makes the ends of each segment count as round.
    return std::any_of(g.strokes.begin(), g.strokes.end(), [&](const StrokeSegment& s) {
        return distanceToSegment(p, s.from, s.to) <= s.halfWidth;
    });
}

} // namespace rt
