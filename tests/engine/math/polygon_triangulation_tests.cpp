// Ear clipping with a bridged hole: the triangles cover the ground exactly once and never the hole.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/polygon_triangulation.h"
#include "engine/math/shape_2d.h"

namespace {
std::vector<Vec2> Circle(Vec2 centre, float radius, int sides) {
    return Shape2D{Shape2D::Circle(radius, sides), centre}.Outline();
}

// Twice the signed area of triangle a, b, c, positive when it is counter-clockwise: (0, 0), (10,
// 0), (10, 10) gives 100 for an area of 50.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

const std::vector<Vec2> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A spike rises from the bottom edge between the hole and the far corner its ray meets first.
const std::vector<Vec2> kSpiked{{0, 0}, {5, 0}, {6, 3}, {6.5f, 0}, {8, 0}, {6, 10}, {0, 10}};
}  // namespace

TEST(PolygonTriangulation, CoversTheOutlineMinusTheHoleWhereverTheHoleSits) {
    const struct {
        const char* name;
        const std::vector<Vec2>* outer;
        std::vector<Vec2> hole;
    } cases[] = {
        {"middle", &kSquare, Circle({5, 5}, 1.5f, 24)},
        {"near the left edge", &kSquare, Circle({1.02f, 5}, 1, 24)},
        {"near the right edge", &kSquare, Circle({8.99f, 5}, 1, 24)},
        {"in a corner", &kSquare, Circle({1.01f, 8.99f}, 1, 32)},
        {"square hole level with nothing", &kSquare, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}},
        {"clockwise hole, counter-clockwise outer reversed", nullptr, {{6, 6}, {6, 4}, {4, 4}, {4, 6}}},
        {"behind a spike", &kSpiked, Circle({3, 5}, 1, 24)},
        {"level with the spike's tip", &kSpiked, Circle({3, 3}, 1, 24)},
    };
    // The same square wound clockwise, used by the case whose outer is null. Its triangles must
    // still come out counter-clockwise.
    const std::vector<Vec2> reversed(kSquare.rbegin(), kSquare.rend());
    for (const auto& c : cases) {
        const std::vector<Vec2>& outer = c.outer ? *c.outer : reversed;
        // Some holes barely fit: centre x = 1.02 with radius 1 leaves a gap of 0.02 to the left
        // edge.
        ASSERT_TRUE(Polygon2D::Encloses(outer, c.hole)) << c.name;
        const std::vector<uint32_t> tris = Polygon2D::Triangulate(outer, {c.hole});
        // Triangle indices count through the outer points first and then the hole's, so the lookup
        // list joins them in that order: with the square and a 24-sided hole, 0 to 3 are corners
        // and 4 to 27 the hole.
        std::vector<Vec2> points = outer;
        points.insert(points.end(), c.hole.begin(), c.hole.end());
        ASSERT_EQ(tris.size() % 3, 0u) << c.name;
        float area = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const Vec2 a = points[tris[t]], b = points[tris[t + 1]], d = points[tris[t + 2]];
            const float twice = Cross(a, b, d);
            EXPECT_GT(twice, 0) << c.name << ": triangle " << t / 3 << " is folded or empty";
            area += twice * 0.5f;
            // The centroid lies strictly inside its triangle, clear of shared edges. The area sum
            // below catches overlaps and gaps that this single point can miss.
            const Vec2 centroid = (a + b + d) / 3.0f;
            EXPECT_FALSE(Polygon2D::Contains(c.hole, centroid)) << c.name << ": a triangle covers the hole";
            EXPECT_TRUE(Polygon2D::Contains(outer, centroid)) << c.name << ": a triangle leaves the ground";
        }
        // Absolute values make the winding of either outline irrelevant. For the square hole this
        // is 100 - 4 = 96.
        const float expected =
            std::fabs(Polygon2D::SignedArea(outer)) - std::fabs(Polygon2D::SignedArea(c.hole));
        EXPECT_NEAR(area, expected, 1e-3f) << c.name;
    }
}

TEST(PolygonTriangulation, WithoutAHoleOrWithTooFewPoints) {
    const std::vector<uint32_t> tris = Polygon2D::Triangulate(kSpiked, {});
    // A simple polygon of n points splits into n - 2 triangles, here 7 points into 5 triangles and
    // 15 indices.
    EXPECT_EQ(tris.size(), (kSpiked.size() - 2) * 3);
    EXPECT_TRUE(Polygon2D::Triangulate({{0, 0}, {1, 0}}, {}).empty());
    // A degenerate hole is ignored; the ground stays whole.
    EXPECT_EQ(Polygon2D::Triangulate(kSquare, {{{5, 5}, {6, 5}}}).size(), 6u);
}

TEST(PolygonTriangulation, EnclosesOnlyHolesWhollyInside) {
    EXPECT_TRUE(Polygon2D::Encloses(kSquare, Circle({5, 5}, 4.9f, 16)));
    EXPECT_FALSE(Polygon2D::Encloses(kSquare, Circle({9.5f, 5}, 1, 16)));  // over the edge
    EXPECT_FALSE(Polygon2D::Encloses(kSquare, Circle({20, 5}, 1, 16)));    // off the ground
    // The spike's tip at (6, 3) is 0.5 from this centre, inside the radius of 1, so the outline
    // itself runs into the hole.
    EXPECT_FALSE(Polygon2D::Encloses(kSpiked, Circle({6, 2.5f}, 1, 16)));  // around the spike's tip
}
