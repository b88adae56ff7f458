#pragma once
// Column-major 4x4 matrices for the renderer. The world and camera space are left-handed
// (x right, y up, z forward), and so is OpenGL's clip space, so no axis is flipped anywhere.

#include <cmath>
#include <span>

#include "platform/math.h"

namespace sg {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const
    {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
                r.At(row, c) = s;
            }
        return r;
    }

    Vec3 TransformPoint(const Vec3& p) const
    {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }

    /// Translation, then rotation, then scale, applied to a local point (T * R * S).
    static Mat4 Trs(const Vec3& t, const Quat& r, const Vec3& s)
    {
        Vec3 ax = r * Vec3{s.x, 0, 0};
        Vec3 ay = r * Vec3{0, s.y, 0};
        Vec3 az = r * Vec3{0, 0, s.z};
        Mat4 o;
        o.At(0, 0) = ax.x; o.At(1, 0) = ax.y; o.At(2, 0) = ax.z;
        o.At(0, 1) = ay.x; o.At(1, 1) = ay.y; o.At(2, 1) = ay.z;
        o.At(0, 2) = az.x; o.At(1, 2) = az.y; o.At(2, 2) = az.z;
        o.At(0, 3) = t.x; o.At(1, 3) = t.y; o.At(2, 3) = t.z;
        return o;
    }

    /// World to the space of a viewer at `eye` with the given orientation.
    static Mat4 View(const Vec3& eye, const Quat& rotation)
    {
        Vec3 right = rotation * Vec3::Right();
        Vec3 up = rotation * Vec3::Up();
        Vec3 fwd = rotation * Vec3::Forward();
        Mat4 o;
        o.At(0, 0) = right.x; o.At(0, 1) = right.y; o.At(0, 2) = right.z; o.At(0, 3) = -right.Dot(eye);
        o.At(1, 0) = up.x;    o.At(1, 1) = up.y;    o.At(1, 2) = up.z;    o.At(1, 3) = -up.Dot(eye);
        o.At(2, 0) = fwd.x;   o.At(2, 1) = fwd.y;   o.At(2, 2) = fwd.z;   o.At(2, 3) = -fwd.Dot(eye);
        return o;
    }

    /// Perspective with a vertical field of view in degrees; depth -1 at near, 1 at far.
    static Mat4 Perspective(float fovDeg, float aspect, float nearZ, float farZ)
    {
        float f = 1.0f / std::tan(fovDeg * 3.14159265358979f / 360.0f);
        Mat4 o;
        o.At(0, 0) = f / aspect;
        o.At(1, 1) = f;
        o.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        o.At(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        o.At(3, 2) = 1;
        o.At(3, 3) = 0;
        return o;
    }

    /// Box projection: x in [-hx, hx], y in [-hy, hy], depth from `nearZ` to `farZ`.
    static Mat4 Ortho(float hx, float hy, float nearZ, float farZ)
    {
        Mat4 o;
        o.At(0, 0) = 1 / hx;
        o.At(1, 1) = 1 / hy;
        o.At(2, 2) = 2 / (farZ - nearZ);
        o.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return o;
    }

    /// General inverse; the identity for a singular matrix.
    Mat4 Inverse() const;
};

/// Normal matrix (inverse transpose of the upper 3x3) of a T*R*S transform, column-major 3x3.
inline void NormalMatrix(const Quat& r, const Vec3& s, float out[9])
{
    auto inv = [](float v) { return std::abs(v) > 1e-8f ? 1 / v : 0.0f; };
    Vec3 ax = r * Vec3{inv(s.x), 0, 0};
    Vec3 ay = r * Vec3{0, inv(s.y), 0};
    Vec3 az = r * Vec3{0, 0, inv(s.z)};
    out[0] = ax.x; out[1] = ax.y; out[2] = ax.z;
    out[3] = ay.x; out[4] = ay.y; out[5] = ay.z;
    out[6] = az.x; out[7] = az.y; out[8] = az.z;
}

/// The six planes of a view-projection's frustum, each (a, b, c, d) with the inside positive.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& vp)
    {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                float k = sign ? -1.0f : 1.0f;
                for (int c = 0; c < 4; ++c) p[c] = vp.At(3, c) + k * vp.At(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (float& v : std::span<float>(p, 4)) v /= len;
            }
    }
    bool SphereVisible(const Vec3& c, float r) const
    {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

} // namespace sg
