// Small value types of the 1024 x 768 world: vectors, colours, rectangles, rotations.
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact comparison of each component, with no tolerance for rounding.
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  // Component by component, as for a scale; Dot gives the scalar product.
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3, Vec3) = default;
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range go past the ends.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  // Alpha is scaled along with the colour channels.
  friend Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend bool operator==(Color, Color) = default;
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // The left and top-or-bottom edge at x and y belong to the rectangle, the opposite edges do not:
  // with x 0 and width 10, 0 is inside and 10 is not. Rectangles side by side therefore never both
  // claim a point on their shared edge.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Unit quaternion; rotations compose as in a scene graph (parent * local).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  // The axis must have length 1 for the result to be a unit quaternion. Dividing by 360 gives the
  // half angle in radians: 90 degrees about z gives z and w of about 0.7071.
  static Quat AxisAngle(Vec3 axis, float degrees) {
    float r = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(r);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(r)};
  }
  static Quat Euler(Vec3 deg) {  // z, then x, then y, like most scene editors
    return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
  }
  // The right-hand rotation is applied first, so the order of the operands matters.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Equals q * v * conjugate(q) for a unit quaternion, without building the two products.
  Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // Found from where the x axis lands: 90 degrees about z sends it to (0, 1, 0), and atan2(1, 0)
  // gives 90. The result lies between -180 and 180, so 270 comes back as -90.
  float AngleZDegrees() const {  // the in-plane angle a 2-D renderer draws
    Vec3 xAxis = Rotate({1, 0, 0});
    return std::atan2(xAxis.y, xAxis.x) * 57.2957795f;
  }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
};

}  // namespace eng
