// Vector3: a point or a direction, three doubles. Plain IEEE arithmetic, no guards:
// normalize of the zero vector yields non-finite components by design.
#pragma once

#include <cmath>

namespace tq {

struct Vector3 {
  double x, y, z;

  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vector3 set(double x, double y, double z) {
  return {x, y, z};
}
inline Vector3 add(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 subtract(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 scale(const Vector3& v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}
inline double dot(const Vector3& a, const Vector3& b) {
  return a.y * b.y + a.z * b.z + a.x * b.x;
}
inline double lengthOf(const Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline double squaredLength(const Vector3& v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}

// One division and three multiplications, so results match the generator's reference order.
inline Vector3 normalize(const Vector3& v) {
  const double k = 1.0 / std::sqrt(v.x * v.x + v.z * v.z + v.y * v.y);
  return {v.x * k, v.y * k, v.z * k};
}

inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y};
}

// A vector at right angles to v, not normalised: from the first non-zero component i,
// p[i] = -v[i+1], p[i+1] = v[i], p[i+2] = 0 (indices mod 3). The zero vector gives zero.
inline Vector3 perpendicular(const Vector3& v) {
  if (v.x != 0.0) return {-v.y, v.x, 0.0};
  if (v.y != 0.0) return {0.0, -v.z, v.y};
  if (v.z != 0.0) return {v.z, 0.0, -v.x};
  return {0.0, 0.0, 0.0};
}

}  // namespace tq
