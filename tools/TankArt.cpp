#include "tools/TankArt.h"

#include <array>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace zarvok::tools {

namespace {

// Every shape is laid out on a 40 by 40 grid for a tank facing up, then turned and scaled.
constexpr double DesignSize = 40.0;

struct Point {
    double x;
    double y;
};

// Light falls from the top left of the finished picture, whichever way the tank faces.
constexpr double InvSqrt2 = 0.70710678118654752;
constexpr Point TowardsLight{-InvSqrt2, -InvSqrt2};

double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// Three flat shades of one colour: faces towards the light, level faces, faces away.
struct Tones {
    Rgb light;
    Rgb base;
    Rgb dark;
};

// An axis-aligned plate with optionally cut corners and a bevelled rim.
struct Plate {
    double x0, y0, x1, y1;
    Tones tones;
    double bevel = 0.0;
    double chamfer = 0.0;
};

// A dome: a round shape shaded as a sphere lit from the top left.
struct Dome {
    Point centre;
    double radius;
    Tones tones;
    Rgb rim;
    Rgb glint;
};

using Shape = std::variant<Plate, Dome>;

struct Edge {
    double distance; // from the point inwards to the edge; negative outside
    Point normal;    // outward
};

// Where a point of the design for a tank facing up lands when the tank faces the other way.
Point turn(Point p, Facing facing) {
    switch (facing) {
    case Facing::Up: return p;
    case Facing::Down: return {DesignSize - p.x, DesignSize - p.y};
    case Facing::Right: return {DesignSize - p.y, p.x};
    case Facing::Left: return {p.y, DesignSize - p.x};
    }
    return p;
}

Shape turnShape(const Plate& plate, Facing facing) {
    const Point a = turn({plate.x0, plate.y0}, facing);
    const Point b = turn({plate.x1, plate.y1}, facing);
    Plate turned = plate;
    turned.x0 = std::min(a.x, b.x);
    turned.x1 = std::max(a.x, b.x);
    turned.y0 = std::min(a.y, b.y);
    turned.y1 = std::max(a.y, b.y);
    return turned;
}

Shape turnShape(const Dome& dome, Facing facing) {
    Dome turned = dome;
    turned.centre = turn(dome.centre, facing);
    return turned;
}

std::vector<Edge> plateEdges(const Plate& s, Point p) {
    const double left = p.x - s.x0;
    const double right = s.x1 - p.x;
    const double top = p.y - s.y0;
    const double bottom = s.y1 - p.y;
    std::vector<Edge> edges{{left, {-1, 0}}, {right, {1, 0}}, {top, {0, -1}}, {bottom, {0, 1}}};
    if (s.chamfer > 0.0) {
        const double c = s.chamfer;
        edges.push_back({(left + top - c) * InvSqrt2, {-InvSqrt2, -InvSqrt2}});
        edges.push_back({(right + top - c) * InvSqrt2, {InvSqrt2, -InvSqrt2}});
        edges.push_back({(left + bottom - c) * InvSqrt2, {-InvSqrt2, InvSqrt2}});
        edges.push_back({(right + bottom - c) * InvSqrt2, {InvSqrt2, InvSqrt2}});
    }
    return edges;
}

// A bevelled rim takes the light or the dark tone by the way its nearest edge faces.
std::optional<Rgb> colourAt(const Plate& plate, Point p) {
    const std::vector<Edge> edges = plateEdges(plate, p);
    const Edge* nearest = &edges.front();
    for (const Edge& e : edges) {
        if (e.distance <= 0.0) return std::nullopt;
        if (e.distance < nearest->distance) nearest = &e;
    }
    if (nearest->distance >= plate.bevel) return plate.tones.base;
    const double facing = dot(nearest->normal, TowardsLight);
    if (facing > 0.3) return plate.tones.light;
    if (facing < -0.3) return plate.tones.dark;
    return plate.tones.base;
}

std::optional<Rgb> colourAt(const Dome& dome, Point p) {
    const Point d{(p.x - dome.centre.x) / dome.radius, (p.y - dome.centre.y) / dome.radius};
    const double r = std::sqrt(dot(d, d));
    if (r >= 1.0) return std::nullopt;
    if (r > 0.86) return dome.rim;
    const Point toGlint{d.x - 0.4 * TowardsLight.x, d.y - 0.4 * TowardsLight.y};
    if (dot(toGlint, toGlint) < 0.06) return dome.glint;
    const double lit = dot(d, TowardsLight);
    if (lit > 0.2) return dome.tones.light;
    if (lit < -0.3) return dome.tones.dark;
    return dome.tones.base;
}

struct Design {
    Tones track;
    Rgb tread;
    std::vector<Shape> body; // hull, turret and barrel, drawn over the tracks in this order
};

constexpr Rgb rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b};
}

// Two tracks along the sides with a tread bar every four units.
void addTracks(std::vector<Shape>& shapes, const Design& design) {
    for (const double x0 : {3.0, 30.0}) {
        shapes.push_back(Plate{x0, 3, x0 + 7, 37, design.track, 1.0});
        for (double y = 5; y < 35; y += 4) {
            const Rgb t = design.tread;
            shapes.push_back(Plate{x0 + 1, y, x0 + 6, y + 2, {t, t, t}});
        }
    }
}

// The player: steel hull, red round turret with its barrel, aqua tracks.
Design playerDesign() {
    Design d;
    d.track = {rgb(170, 255, 255), rgb(0, 255, 255), rgb(0, 176, 176)};
    d.tread = rgb(0, 136, 150);
    const Tones hull{rgb(132, 142, 170), rgb(84, 92, 118), rgb(48, 54, 74)};
    const Tones grille{rgb(60, 66, 88), rgb(60, 66, 88), rgb(60, 66, 88)};
    const Tones barrel{rgb(255, 112, 112), rgb(222, 18, 18), rgb(150, 0, 0)};
    const Tones muzzle{rgb(236, 60, 60), rgb(182, 0, 0), rgb(112, 6, 6)};
    const Tones turret{rgb(255, 84, 84), rgb(232, 22, 22), rgb(190, 0, 0)};
    const Tones hatch{rgb(206, 30, 30), rgb(170, 10, 10), rgb(140, 6, 6)};
    d.body = {
        Plate{10, 6, 30, 34, hull, 2.0},
        Plate{13, 29, 19, 32, grille},
        Plate{21, 29, 27, 32, grille},
        Plate{18, 4, 22, 16, barrel, 1.0},
        Plate{17, 1, 23, 5, muzzle, 1.0},
        Dome{{20, 21}, 8.5, turret, rgb(146, 0, 0), rgb(255, 176, 176)},
        Dome{{20, 23}, 2.6, hatch, rgb(118, 4, 4), rgb(240, 90, 90)},
    };
    return d;
}

// An enemy: green hull, orange cut-corner turret, grey gun and tracks.
Design enemyDesign() {
    Design d;
    d.track = {rgb(176, 180, 190), rgb(122, 126, 136), rgb(74, 78, 88)};
    d.tread = rgb(58, 60, 70);
    const Tones hull{rgb(100, 212, 120), rgb(40, 152, 72), rgb(18, 96, 42)};
    const Tones grille{rgb(24, 104, 48), rgb(24, 104, 48), rgb(24, 104, 48)};
    const Tones barrel{rgb(170, 174, 186), rgb(100, 104, 114), rgb(56, 58, 68)};
    const Tones turret{rgb(255, 206, 100), rgb(240, 150, 20), rgb(176, 96, 0)};
    const Tones hatch{rgb(214, 120, 10), rgb(190, 100, 0), rgb(150, 72, 0)};
    d.body = {
        Plate{10, 5, 30, 35, hull, 2.0},
        Plate{13, 30, 27, 32, grille},
        Plate{18, 4, 22, 15, barrel, 1.0},
        Plate{16.5, 1, 23.5, 5, barrel, 1.0},
        Plate{12, 13, 28, 29, turret, 2.0, 4.5},
        Dome{{20, 22}, 3.0, hatch, rgb(120, 60, 0), rgb(255, 190, 80)},
    };
    return d;
}

std::vector<Shape> shapesFor(TankKind kind, Facing facing) {
    const Design design = kind == TankKind::Player ? playerDesign() : enemyDesign();
    std::vector<Shape> upright;
    addTracks(upright, design);
    upright.insert(upright.end(), design.body.begin(), design.body.end());
    std::vector<Shape> turned;
    for (const Shape& s : upright) {
        turned.push_back(
            std::visit([facing](const auto& shape) { return turnShape(shape, facing); }, s));
    }
    return turned;
}

// The colour of the topmost shape at a design point; black where there is none.
Rgb sample(const std::vector<Shape>& shapes, Point p) {
    Rgb colour{};
    for (const Shape& s : shapes) {
        const std::optional<Rgb> c =
            std::visit([p](const auto& shape) { return colourAt(shape, p); }, s);
        if (c) colour = *c;
    }
    return colour;
}

// The mean of samplesPerAxis squared samples spread evenly over the pixel.
Rgb pixelColour(const std::vector<Shape>& shapes, int px, int py, double unitsPerPixel,
                int samplesPerAxis) {
    std::array<int, 3> sum{};
    for (int j = 0; j < samplesPerAxis; ++j) {
        for (int i = 0; i < samplesPerAxis; ++i) {
            const double sx = px + (i + 0.5) / samplesPerAxis;
            const double sy = py + (j + 0.5) / samplesPerAxis;
            const Rgb c = sample(shapes, {sx * unitsPerPixel, sy * unitsPerPixel});
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
        }
    }
    const int n = samplesPerAxis * samplesPerAxis;
    const auto mean = [n](int total) { return static_cast<std::uint8_t>((total + n / 2) / n); };
    return {mean(sum[0]), mean(sum[1]), mean(sum[2])};
}

} // namespace

Image drawTank(TankKind kind, Facing facing, int size, int samplesPerAxis) {
    const std::vector<Shape> shapes = shapesFor(kind, facing);
    const double unitsPerPixel = DesignSize / size;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.at(x, y) = pixelColour(shapes, x, y, unitsPerPixel, std::max(samplesPerAxis, 1));
        }
    }
    return image;
}

} // namespace zarvok::tools
