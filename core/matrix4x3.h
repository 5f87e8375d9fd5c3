// Matrix4x3: an affine transform for row vectors. Rows 0-2 are the linear part
// (m[i][j] is component j of row i), row 3 the translation t:
//   p' = p.x*row0 + p.y*row1 + p.z*row2 + t.
// Composing operations (rotate, rotateSinCos, scale, translate) replace M by M*X,
// so transforms act in the order they were added.
#pragma once

#include "point_list.h"
#include "vector3.h"

namespace tq {

struct Matrix4x3 {
  double m[4][3];

  void setIdentity();
  void fill(double v);
  void setRows(const Vector3& r0, const Vector3& r1, const Vector3& r2, const Vector3& t);
  // The rotation R of rotateSinCos itself, translation 0: what the identity becomes when R is
  // composed onto it, without the product.
  void setRotationSinCos(const Vector3& axis, double s, double c);
  void setRotation(const Vector3& axis, double angle);
  Vector3 row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
};

inline void Matrix4x3::setRotationSinCos(const Vector3& axis, double s, double c) {
  const double x = axis.x, y = axis.y, z = axis.z, k = 1.0 - c;
  m[0][0] = k * x * x + c;
  m[0][1] = k * x * y + z * s;
  m[0][2] = k * x * z - y * s;
  m[1][0] = k * x * y - z * s;
  m[1][1] = k * y * y + c;
  m[1][2] = k * y * z + x * s;
  m[2][0] = k * x * z + y * s;
  m[2][1] = k * y * z - x * s;
  m[2][2] = k * z * z + c;
  m[3][0] = m[3][1] = m[3][2] = 0.0;
}

inline void Matrix4x3::setRotation(const Vector3& axis, double angle) {
  setRotationSinCos(axis, std::sin(angle), std::cos(angle));
}

// Inline with transformPoint, so a rotation built and applied at once stays in registers.
inline Vector3 transformPoint(const Vector3& p, const Matrix4x3& a) {
  return {p.x * a.m[0][0] + p.y * a.m[1][0] + p.z * a.m[2][0] + a.m[3][0],
          p.x * a.m[0][1] + p.y * a.m[1][1] + p.z * a.m[2][1] + a.m[3][1],
          p.x * a.m[0][2] + p.y * a.m[1][2] + p.z * a.m[2][2] + a.m[3][2]};
}

Matrix4x3 identityMatrix();
// C = A*B: A applied first, then B.
Matrix4x3 multiply(const Matrix4x3& a, const Matrix4x3& b);
double determinant(const Matrix4x3& a);
// Linear part replaced by its cofactors; translation row copied.
Matrix4x3 cofactors(const Matrix4x3& a);
// Linear part transposed; translation row copied.
Matrix4x3 transpose(const Matrix4x3& a);
// Adjugate over determinant for the linear part; the translation row is copied, not
// inverted (callers pass matrices without translation). Singular input gives non-finite entries.
Matrix4x3 inverse(const Matrix4x3& a);

// M := M*R, R the rotation about the unit vector axis with the given sine and cosine.
void rotateSinCos(Matrix4x3& a, const Vector3& axis, double s, double c);
// Angle in radians; counter-clockwise about an axis pointing at the viewer.
void rotate(Matrix4x3& a, const Vector3& axis, double angle);
void scale(Matrix4x3& a, double sx, double sy, double sz);
void translate(Matrix4x3& a, const Vector3& v);

// Transforms the first count points of the list in place, in index order.
void transformAll(PointList& list, const Matrix4x3& a);

}  // namespace tq
