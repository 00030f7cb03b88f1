/*
 * Grows bounding boxes and builds, combines, applies and inverts affine transforms. Matrices keep
 * their translation in column m[3], and in a product A * B the right-hand B is applied first. The
 * point, vector and inverse functions take the bottom row to be 0, 0, 0, 1 and do not read it.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace bs {

void Bounds::Encapsulate(const Bounds& other) {
    // All four corners are read before *this is overwritten. On one axis, centre 0 with extent 1
    // and centre 3 with extent 1 span -1 to 4, giving centre 1.5 and extent 2.5.
    const Vec3 a = Min(), b = Max(), c = other.Min(), d = other.Max();
    *this = FromMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                       {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
}

// The point counts as a box of no size. A default Bounds already holds the origin, so one grown
// from it keeps the origin inside.
void Bounds::Encapsulate(Vec3 p) { Encapsulate(Bounds{p, {}}); }

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    // R = Ry * Rx * Rz: z first, then x, then y.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 r;
    // r01 means row 0, column 1, and so lands in m[1][0]. Each column is multiplied by one axis's
    // scale, which makes scaling happen before rotation. A turn of 90 degrees about y sends (0, 0,
    // 1) to (1, 0, 0).
    r.m[0][0] = r00 * s.x; r.m[0][1] = r10 * s.x; r.m[0][2] = r20 * s.x;
    r.m[1][0] = r01 * s.y; r.m[1][1] = r11 * s.y; r.m[1][2] = r21 * s.y;
    r.m[2][0] = r02 * s.z; r.m[2][1] = r12 * s.z; r.m[2][2] = r22 * s.z;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            // Row `row` of this matrix times column c of o.
            for (int k = 0; k < 4; ++k) v += m[k][row] * o.m[c][k];
            r.m[c][row] = v;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves the translation out, as suits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Invert the 3x3 linear part, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    // Cofactors of the first row: they give the determinant and, divided by it, the first column
    // of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    if (det == 0) {
        // A degenerate transform (a zero scale) has no inverse; map everything far away.
        for (auto& col : r.m)
            for (float& v : col) v = 0;
        // With the linear part zero, every point lands here; the value is large but finite.
        r.m[3][0] = r.m[3][1] = r.m[3][2] = 1e30f;
        r.m[3][3] = 1;
        return r;
    }
    const float inv = 1.0f / det;
    r.m[0][0] = A * inv; r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv; r.m[1][1] = (a * i - c * g) * inv;  r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv; r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
    const Vec3 t = Translation();
    // Undoing p * L + t needs the offset -t carried through the inverted linear part: scale 2 with
    // translation 6 inverts to scale 0.5 with translation -3.
    const Vec3 it = r.MultiplyVector(t);
    r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
    return r;
}

}  // namespace bs
