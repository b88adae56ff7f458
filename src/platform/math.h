/*
 * Inline arithmetic for small vectors, quaternions and colours held as plain floats. The rotation
 * code builds on the vector products: AngleAxis makes a quaternion, Euler multiplies three of
 * them, and EulerAngles undoes that fixed order. Comparisons are exact, component by component,
 * with no tolerance.
 */
#pragma once
// Small value types for positions, rotations and colours.

#include <cmath>

namespace sg {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    // A vector too short to have a usable direction gives zero instead of being divided by almost
    // nothing, so callers must allow for a result of length 0.
    Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
    Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }

    static Vec3 Zero() { return {0, 0, 0}; }
    static Vec3 One() { return {1, 1, 1}; }
    static Vec3 Up() { return {0, 1, 0}; }
    static Vec3 Forward() { return {0, 0, 1}; }
    static Vec3 Right() { return {1, 0, 0}; }
};

/// Unit quaternion; y is up, z forward, x right (left-handed like most game engines).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    /// Rotation of `degrees` about a unit axis.
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    Vec3 EulerAngles() const;

    // The product rotates by o first and then by this one, so a * b and b * a differ in general.
    Quat operator*(const Quat& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Needs a unit quaternion. A quarter turn about y, (0, 0.707, 0, 0.707), applied to (0, 0, 1)
    // gives t = (1.414, 0, 0), and the sum is (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = (1, 0, 0).
    Vec3 operator*(const Vec3& v) const
    {
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    // This is the conjugate, which equals the inverse only while the quaternion has unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    friend bool operator==(const Quat&, const Quat&) = default;
};

inline Quat Quat::AngleAxis(float degrees, const Vec3& axis)
{
    float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
    float s = std::sin(half);
    Vec3 a = axis.Normalized();
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg)
{
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

// Returns one of several equivalent triples: x stays within a quarter turn of 0, so Euler(100, 0,
// 0) comes back as about (80, 180, 180).
inline Vec3 Quat::EulerAngles() const
{
    constexpr float kDeg = 180.0f / 3.14159265358979f;
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1 or -1, where asin would return NaN.
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Negative angles move up by a full turn: -90 becomes 270.
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(ex * kDeg), wrap(ey * kDeg), wrap(ez * kDeg)};
}

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// Needs lo <= hi. A NaN in v fails both comparisons and comes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Because t is clamped, the result does not run past the ends: Lerp(2, 6, 1.5) gives 6.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

} // namespace sg
