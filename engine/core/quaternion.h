// Rotations as unit quaternions, for code that turns objects about arbitrary axes or compares
// orientations. Scene objects keep Euler angles (degrees, z first, then x, then y); these
// helpers convert both ways with the same order, so R(FromEuler(e)) equals Mat4::TRS(0, e, 1).
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace bs {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }

    // Hamilton product: (a * b) turns by b first, then by a.
    constexpr Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quat operator-() const { return {-x, -y, -z, -w}; }

    // A turn of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        const float len = axis.Magnitude();
        if (len == 0) return {};
        const float half = degrees * kDegToRad * 0.5f;
        const float s = std::sin(half) / len;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    // Euler angles in degrees, applied z, then x, then y (the scene objects' order).
    static Quat FromEuler(Vec3 e) {
        return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
    }
    // Degrees in the same order; x in [-90, 90], y and z in (-180, 180].
    Vec3 ToEuler() const {
        // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
        const float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
        const float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
        const float r12 = 2 * (y * z - w * x);
        const float sx = -r12 < -1.0f ? -1.0f : (-r12 > 1.0f ? 1.0f : -r12);  // rounding may leave [-1, 1]
        const float toDeg = 1.0f / kDegToRad;
        if (std::fabs(sx) > 0.99999f) {
            // Looking straight up or down: y and z turn about the same axis; put it all in y.
            const float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
            return {std::asin(sx) * toDeg, std::atan2(-r20, r00) * toDeg, 0};
        }
        return {std::asin(sx) * toDeg, std::atan2(r02, r22) * toDeg, std::atan2(r10, r11) * toDeg};
    }
    Vec3 Rotate(Vec3 v) const {
        const Quat p = *this * Quat{v.x, v.y, v.z, 0} * Quat{-x, -y, -z, w};
        return {p.x, p.y, p.z};
    }
};

constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Spherical interpolation along the shorter arc; t in [0, 1].
inline Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float len = std::sqrt(Dot(q, q));
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace bs
