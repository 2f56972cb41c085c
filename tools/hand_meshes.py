"""Smooth meshes for the hands and the arm, written as ".mesh.json" assets (positions, normals, uvs,
indices; triangles wound clockwise seen from outside, as the engine's primitives are).

Shapes are surfaces on a (rows x segments) grid: superellipsoids for palms and mittens, tapered
capsules along -Z for fingers, claws and tentacles, and a ribbed hose for the arm whose ridges
spread as the arm stretches.
"""
import math


def _normalize(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / length for c in v]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _sub(a, b):
    return [x - y for x, y in zip(a, b)]


def grid(rows, segments, point, normal=None):
    """`point(u, v)` for u, v in [0, 1] gives a position; normals come from `normal(u, v)` when
    given, else from the grid's tangents; triangles are wound clockwise against them."""
    verts = [[point(r / rows, s / segments) for s in range(segments + 1)] for r in range(rows + 1)]
    positions, normals, uvs = [], [], []
    for r in range(rows + 1):
        for s in range(segments + 1):
            if normal:
                positions.append(verts[r][s])
                normals.append(_normalize(normal(r / rows, s / segments)))
                uvs.append([s / segments, r / rows])
                continue
            # Central differences on the grid; at the poles the ring around gives the direction.
            up = verts[min(r + 1, rows)][s]
            down = verts[max(r - 1, 0)][s]
            left = verts[r][(s - 1) % segments]
            right = verts[r][(s + 1) % segments]
            n = _cross(_sub(up, down), _sub(right, left))
            if sum(c * c for c in n) < 1e-12:
                # A pole: average the face normals of the next ring.
                ring = verts[1] if r == 0 else verts[rows - 1]
                centre = [sum(p[i] for p in ring[:segments]) / segments for i in range(3)]
                n = _sub(verts[r][s], centre)
            positions.append(verts[r][s])
            normals.append(_normalize(n))
            uvs.append([s / segments, r / rows])
    # Point every normal outwards: away from the shape's centre.
    centre = [sum(p[i] for p in positions) / len(positions) for i in range(3)]
    outward = sum(sum(n[i] * (p[i] - centre[i]) for i in range(3)) for p, n in zip(positions, normals))
    if outward < 0:
        normals = [[-c for c in n] for n in normals]
    indices = []
    width = segments + 1
    for r in range(rows):
        for s in range(segments):
            a = r * width + s
            b, c = a + 1, a + width
            d = c + 1
            for tri in ((a, c, b), (b, c, d)):
                p0, p1, p2 = (positions[i] for i in tri)
                n = [sum(normals[i][k] for i in tri) for k in range(3)]
                face = _cross(_sub(p1, p0), _sub(p2, p0))
                if sum(face[k] * n[k] for k in range(3)) < 0:
                    tri = (tri[0], tri[2], tri[1])
                if len({tuple(positions[i]) for i in tri}) == 3:
                    indices.extend(tri)
    return {"positions": [round(c, 5) for p in positions for c in p],
            "normals": [round(c, 5) for n in normals for c in n],
            "uvs": [round(c, 5) for uv in uvs for c in uv],
            "indices": indices}


def _signed_pow(x, e):
    return math.copysign(abs(x) ** e, x)


def superellipsoid(size, roundness=0.35, rows=16, segments=24):
    """A rounded box of `size` (x, y, z) centred on the origin; roundness 1 is an ellipsoid and
    values near 0 a box with sharp edges."""
    hx, hy, hz = (s / 2 for s in size)

    def point(u, v):
        theta = math.pi * u - math.pi / 2
        phi = 2 * math.pi * v
        ct, st = math.cos(theta), math.sin(theta)
        return [hx * _signed_pow(ct, roundness) * _signed_pow(math.cos(phi), roundness),
                hy * _signed_pow(st, roundness),
                hz * _signed_pow(ct, roundness) * _signed_pow(math.sin(phi), roundness)]

    def normal(u, v):
        # The surface's own normal: its flat faces would give grid differences of almost nothing.
        theta = math.pi * u - math.pi / 2
        phi = 2 * math.pi * v
        ct, st, e = math.cos(theta), math.sin(theta), 2 - roundness
        return [_signed_pow(ct, e) * _signed_pow(math.cos(phi), e) / hx, _signed_pow(st, e) / hy,
                _signed_pow(ct, e) * _signed_pow(math.sin(phi), e) / hz]

    return grid(rows, segments, point, normal)


def tube(length, radius, profile=lambda t: 1.0, bend=0.0, flatten=1.0, rows=20, segments=16):
    """A closed tube from z = 0 to z = -length with round ends: `profile(t)` scales the radius
    along it (t from 0 to 1), `bend` curls the tip down (radians over the length) and `flatten`
    squashes the section's height."""

    def point(u, v):
        # u runs over a half-sphere cap, the body, and the other cap.
        t = u
        along = t * length
        ends = min(t, 1 - t) * length
        cap = min(1.0, ends / max(radius, 1e-6))
        r = radius * profile(t) * math.sqrt(max(0.0, 1 - (1 - cap) ** 2))
        phi = 2 * math.pi * v
        x, section = r * math.cos(phi), r * math.sin(phi) * flatten
        # The spine is an arc curling down by `bend` radians over the length.
        a = bend * t
        if abs(bend) < 1e-6:
            spine_y, spine_z = 0.0, -along
        else:
            spine_y, spine_z = -length * (1 - math.cos(a)) / bend, -length * math.sin(a) / bend
        return [x, spine_y + section * math.cos(a), spine_z - section * math.sin(a)]

    return grid(rows, segments, point)


def hose(ridges=12, depth=0.08, rows=96, segments=24):
    """The arm: a unit-diameter tube along y from -1 (shoulder) to 1 (hand), as the cylinder
    primitive, so the arm stretch can scale it; rounded ridges, a cuff at the shoulder, and a
    narrower wrist that stays inside the palm it ends in."""

    def point(u, v):
        y = -1 + 2 * u
        ridge = 0.5 + 0.5 * math.cos(2 * math.pi * ridges * u)
        cuff = max(0.0, 1 - u / 0.06)
        wrist = max(0.0, 1 - (1 - u) / 0.1)
        r = (0.5 * (1 - depth * ridge) + 0.06 * cuff) * (1 - 0.4 * wrist)
        # Close the ends with a rounded rim.
        end = min(u, 1 - u) * rows
        if end < 1:
            r *= end
        phi = 2 * math.pi * v
        return [r * math.cos(phi), y, r * math.sin(phi)]

    return grid(rows, segments, point)
