/*
 * Turns an outline with holes into index triples. Triangulate winds the outer path
 * counter-clockwise and the holes clockwise, has Bridge splice the holes one by one into a single
 * path, and passes that path to ClipEars. Each vertex carries the caller's index from the start,
 * so reversing, splicing and repeating vertices never disturbs the output numbering. One
 * tolerance, scaled to the size of the outline, decides throughout which corners count as flat.
 * SignedArea, Contains and Encloses stand apart and let a caller sort paths into outlines and
 * holes beforehand.
 */
#include "engine/math/polygon_triangulation.h"

#include <algorithm>
#include <limits>

namespace Polygon2D {
namespace {

// Doubles inside: the tests below compare cross products of nearly collinear points.
using P2 = glm::dvec2;

struct Vertex {
    P2 p;
    uint32_t index;
};

// Twice the signed area of triangle (o, a, b): positive when b lies left of the line from o to a.
double Cross(P2 o, P2 a, P2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Area(const std::vector<Vertex>& path) {
    double sum = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const P2 a = path[i].p, b = path[(i + 1) % n].p;
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5;
}

std::vector<Vertex> Oriented(const std::vector<Vec2>& path, uint32_t firstIndex, bool counterClockwise) {
    std::vector<Vertex> out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i)
        out.push_back({P2(path[i]), firstIndex + static_cast<uint32_t>(i)});
    // Indices were assigned in the caller's order before this, so a reversed path still refers to
    // the right points.
    if ((Area(out) > 0) != counterClockwise) std::reverse(out.begin(), out.end());
    return out;
}

/// True when `m` lies inside the angle the polygon (counter-clockwise) keeps at corner `p`.
bool InWedge(P2 prev, P2 p, P2 next, P2 m) {
    // At a convex corner m must be left of both edges; at a reflex one it is shut out only when it
    // is left of neither.
    if (Cross(prev, p, next) >= 0) return Cross(prev, p, m) > 0 && Cross(p, next, m) > 0;
    return !(Cross(prev, p, m) <= 0 && Cross(p, next, m) <= 0);
}

/// Joins `hole` (clockwise) into `poly` (counter-clockwise) through the hole's rightmost vertex and
/// the polygon vertex that vertex sees first along +X.
void Bridge(std::vector<Vertex>& poly, const std::vector<Vertex>& hole, double eps) {
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].p.x > hole[mi].p.x) mi = i;
    const P2 m = hole[mi].p;
    const size_t n = poly.size();

    // The nearest edge crossed by the ray from m towards +X, coming from the inside (going up).
    double hitX = std::numeric_limits<double>::infinity();
    size_t seen = n;
    for (size_t i = 0; i < n; ++i) {
        const P2 a = poly[i].p, b = poly[(i + 1) % n].p;
        // The interior lies left of a counter-clockwise edge, so only an upward edge can be met
        // from inside. Level edges are skipped because the division below needs a height
        // difference.
        if (!(a.y <= m.y && b.y >= m.y) || a.y == b.y) continue;
        const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < m.x - eps || x >= hitX) continue;
        hitX = x;
        // An edge end lying exactly on the ray is itself visible. Otherwise the end further right
        // is the candidate, as the region between it and the ray is the only place left for
        // something to block it.
        seen = a.y == m.y ? i : b.y == m.y ? (i + 1) % n : (a.x > b.x ? i : (i + 1) % n);
    }
    if (seen == n) return;  // not inside: left out rather than folded in wrongly

    // A reflex vertex inside the triangle (m, hit, seen) would hide `seen`: take the one nearest
    // in angle to the ray instead.
    const P2 hit(hitX, m.y);
    // Copied, because the loop below may change `seen` while the triangle must stay the same.
    const P2 s = poly[seen].p;
    if (s != hit) {
        // The triangle's winding depends on whether s is above or below the ray; the corner order
        // is chosen so that inside means non-negative in either case.
        const bool ccw = Cross(m, hit, s) > 0;
        double bestCos = -2, bestDist = 0;
        for (size_t i = 0; i < n; ++i) {
            const P2 v = poly[i].p;
            if (v == s) continue;
            if (Cross(poly[(i + n - 1) % n].p, v, poly[(i + 1) % n].p) > 0) continue;  // convex
            const bool inside = ccw ? Cross(m, hit, v) >= 0 && Cross(hit, s, v) >= 0 && Cross(s, m, v) >= 0
                                    : Cross(m, s, v) >= 0 && Cross(s, hit, v) >= 0 && Cross(hit, m, v) >= 0;
            if (!inside) continue;
            const double dist = glm::length(v - m);
            if (dist <= 0) continue;
            // The cosine of the angle to +X: the largest is nearest the ray, and on a tie the
            // closer vertex wins since it would hide the further one.
            const double c = (v.x - m.x) / dist;
            if (c > bestCos + 1e-12 || (c > bestCos - 1e-12 && dist < bestDist)) {
                bestCos = c;
                bestDist = dist;
                seen = i;
            }
        }
    }
    // Earlier bridges repeat vertices: join at the copy whose corner faces m.
    for (size_t i = 0; i < n; ++i)
        if (poly[i].p == poly[seen].p &&
            InWedge(poly[(i + n - 1) % n].p, poly[i].p, poly[(i + 1) % n].p, m)) {
            seen = i;
            break;
        }

    std::vector<Vertex> joined;
    joined.reserve(n + hole.size() + 2);
    joined.insert(joined.end(), poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(seen) + 1);
    // Runs to hole.size() inclusive so that the hole's start vertex is repeated, which closes the
    // loop before the bridge returns to the polygon. A square outline with a square hole becomes 4
    // + 4 + 2 = 10 vertices, hence at most 8 triangles.
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(mi + k) % hole.size()]);
    joined.push_back(poly[seen]);
    joined.insert(joined.end(), poly.begin() + static_cast<std::ptrdiff_t>(seen) + 1, poly.end());
    poly.swap(joined);
}

bool StrictlyInside(P2 p, P2 a, P2 b, P2 c, double eps) {
    // Points on an edge or corner do not count, so the duplicates a bridge leaves on an ear's
    // corners cannot block it.
    return Cross(a, b, p) > eps && Cross(b, c, p) > eps && Cross(c, a, p) > eps;
}

// Keeps the unclipped vertices as a ring linked through `prev` and `next`, and cuts off one corner
// at a time until three are left. Needs at least three vertices.
void ClipEars(const std::vector<Vertex>& poly, double eps, std::vector<uint32_t>& out) {
    const size_t n = poly.size();
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // The removed vertex keeps its own links, so next[best] can still be read after its removal
    // below.
    auto remove = [&](size_t i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    };
    auto emit = [&](size_t a, size_t b, size_t c) {
        out.insert(out.end(), {poly[a].index, poly[b].index, poly[c].index});
    };
    auto isEar = [&](size_t b) {
        const size_t a = prev[b], c = next[b];
        if (Cross(poly[a].p, poly[b].p, poly[c].p) <= eps) return false;
        // Walks only the vertices still in the ring, leaving out the three corners of the ear.
        for (size_t j = next[c]; j != a; j = next[j])
            if (StrictlyInside(poly[j].p, poly[a].p, poly[b].p, poly[c].p, eps)) return false;
        return true;
    };

    size_t remaining = n, i = 0, misses = 0;
    while (remaining > 3) {
        const size_t a = prev[i], c = next[i];
        const double turn = Cross(poly[a].p, poly[i].p, poly[c].p);
        if (std::abs(turn) <= eps) {
            remove(i);  // a straight or folded-back corner encloses no area
        } else if (isEar(i)) {
            emit(a, i, c);
            // `misses` counts failures in a row; once it exceeds `remaining`, every corner has
            // been tried since the last removal.
            remove(i);
        } else if (++misses <= remaining) {
            i = c;
            continue;
        } else {
            // Rounding left no clean ear: clip the sharpest convex corner so the loop ends.
            size_t best = i;
            double bestTurn = -std::numeric_limits<double>::infinity();
            for (size_t j = next[i], k = 0; k < remaining; j = next[j], ++k) {
                const double t = Cross(poly[prev[j]].p, poly[j].p, poly[next[j]].p);
                if (t > bestTurn) {
                    bestTurn = t;
                    best = j;
                }
            }
            // When even the sharpest corner is flat or reflex it is dropped without a triangle,
            // which still shortens the ring.
            if (bestTurn > eps) emit(prev[best], best, next[best]);
            remove(best);
            i = next[best];
            --remaining;
            misses = 0;
            continue;
        }
        --remaining;
        misses = 0;
        // Steps back, because removing i changed the corner at its predecessor, which may now be
        // an ear or flat.
        i = a;
    }
    if (remaining == 3 && Cross(poly[prev[i]].p, poly[i].p, poly[next[i]].p) > eps) emit(prev[i], i, next[i]);
}

bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
    // Each segment's ends must lie strictly on opposite sides of the other, so touching or
    // collinear segments do not cross.
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

float SignedArea(const std::vector<Vec2>& path) {
    double sum = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const P2 a(path[i]), b(path[(i + 1) % n]);
        sum += a.x * b.y - b.x * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

bool Contains(const std::vector<Vec2>& path, Vec2 point) {
    bool inside = false;
    for (size_t i = 0, n = path.size(), j = n - 1; i < n; j = i++) {
        const Vec2 a = path[i], b = path[j];
        // Counts edges crossed to the right of the point. Comparing with > on both ends counts a
        // shared vertex once and skips level edges, so the division is never by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool Encloses(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner) {
    if (outer.size() < 3) return false;
    for (Vec2 p : inner)
        if (!Contains(outer, p)) return false;
    // Needed besides the point test: in a concave outline an edge of `inner` can leave and
    // re-enter between two points that are inside.
    for (size_t i = 0; i < outer.size(); ++i)
        for (size_t j = 0; j < inner.size(); ++j)
            if (SegmentsCross(P2(outer[i]), P2(outer[(i + 1) % outer.size()]), P2(inner[j]),
                              P2(inner[(j + 1) % inner.size()])))
                return false;
    return true;
}

std::vector<uint32_t> Triangulate(const std::vector<Vec2>& outer,
                                  const std::vector<std::vector<Vec2>>& holes) {
    std::vector<uint32_t> out;
    if (outer.size() < 3) return out;
    std::vector<Vertex> poly = Oriented(outer, 0, true);
    double extent = 0;
    for (const Vertex& v : poly) extent = std::max({extent, std::abs(v.p.x), std::abs(v.p.y)});
    // Cross products grow with the square of the coordinates, so the tolerance does too: an extent
    // of 100 gives 1e-8.
    const double eps = 1e-12 * std::max(1.0, extent * extent);

    std::vector<std::vector<Vertex>> rings;
    uint32_t first = static_cast<uint32_t>(outer.size());
    for (const auto& hole : holes) {
        if (hole.size() >= 3) rings.push_back(Oriented(hole, first, false));
        // Advances past skipped holes as well: with 4 outer points and a 2-point hole, the next
        // hole still starts at index 6.
        first += static_cast<uint32_t>(hole.size());
    }
    // Right to left, so that each bridge's ray meets only the outer path and earlier holes.
    auto rightmost = [](const std::vector<Vertex>& r) {
        double x = -std::numeric_limits<double>::infinity();
        for (const Vertex& v : r) x = std::max(x, v.p.x);
        return x;
    };
    std::sort(rings.begin(), rings.end(),
              [&](const auto& a, const auto& b) { return rightmost(a) > rightmost(b); });
    for (const auto& ring : rings) Bridge(poly, ring, eps);

    // An upper bound, since flat corners are removed without a triangle.
    out.reserve((poly.size() - 2) * 3);
    ClipEars(poly, eps, out);
    return out;
}

}  // namespace Polygon2D
