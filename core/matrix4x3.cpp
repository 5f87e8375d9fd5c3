/*
 * Computes affine transforms, keeping the translation row apart from the 3x3 part. The composing
 * functions each build one elementary matrix and let multiply put it to the right of the current
 * one. The inverse is chained from cofactors, transpose and determinant, which compute on the 3x3
 * part alone.
 */
#include "matrix4x3.h"

#include <cmath>

namespace tq {

void Matrix4x3::setIdentity() {
  fill(0.0);
  m[0][0] = m[1][1] = m[2][2] = 1.0;
}

void Matrix4x3::fill(double v) {
  for (auto& r : m)
    for (double& e : r) e = v;
}

void Matrix4x3::setRows(const Vector3& r0, const Vector3& r1, const Vector3& r2, const Vector3& t) {
  const Vector3* rows[4] = {&r0, &r1, &r2, &t};
  for (int i = 0; i < 4; ++i) {
    m[i][0] = rows[i]->x;
    m[i][1] = rows[i]->y;
    m[i][2] = rows[i]->z;
  }
}

Matrix4x3 identityMatrix() {
  Matrix4x3 a;
  a.setIdentity();
  return a;
}

Matrix4x3 multiply(const Matrix4x3& a, const Matrix4x3& b) {
  Matrix4x3 c;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      c.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  // The unstored fourth column is 0, 0, 0, 1, so a's translation goes through b's linear part
  // before b's own is added: a shift of (1, 0, 0) followed by a scale of 2 ends as (2, 0, 0).
  for (int j = 0; j < 3; ++j)
    c.m[3][j] = a.m[3][0] * b.m[0][j] + a.m[3][1] * b.m[1][j] + a.m[3][2] * b.m[2][j] + b.m[3][j];
  return c;
}

double determinant(const Matrix4x3& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix4x3 cofactors(const Matrix4x3& a) {
  Matrix4x3 c = a;
  for (int i = 0; i < 3; ++i) {
    // The two rows left when row i is struck out, in rising order: i = 1 gives 0 and 2.
    const int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
    for (int j = 0; j < 3; ++j) {
      const int c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
      const double minor = a.m[r0][c0] * a.m[r1][c1] - a.m[r0][c1] * a.m[r1][c0];
      c.m[i][j] = ((i + j) % 2 == 0) ? minor : -minor;
    }
  }
  return c;
}

Matrix4x3 transpose(const Matrix4x3& a) {
  Matrix4x3 t = a;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[i][j] = a.m[j][i];
  return t;
}

Matrix4x3 inverse(const Matrix4x3& a) {
  Matrix4x3 r = transpose(cofactors(a));
  // For a uniform scale of 2 the cofactors are 4 and the determinant 8, giving 0.5 on the
  // diagonal.
  const double k = 1.0 / determinant(a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] *= k;
  return r;
}

void rotateSinCos(Matrix4x3& a, const Vector3& axis, double s, double c) {
  Matrix4x3 r;
  r.setRotationSinCos(axis, s, c);
  a = multiply(a, r);
}

void rotate(Matrix4x3& a, const Vector3& axis, double angle) {
  rotateSinCos(a, axis, std::sin(angle), std::cos(angle));
}

void scale(Matrix4x3& a, double sx, double sy, double sz) {
  Matrix4x3 s;
  // Clears the translation row too, since a new Matrix4x3 starts uninitialised.
  s.fill(0.0);
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  s.m[2][2] = sz;
  a = multiply(a, s);
}

void translate(Matrix4x3& a, const Vector3& v) {
  Matrix4x3 t;
  t.setIdentity();
  t.m[3][0] = v.x;
  t.m[3][1] = v.y;
  t.m[3][2] = v.z;
  a = multiply(a, t);
}

void transformAll(PointList& list, const Matrix4x3& a) {
  const int n = list.count();
  for (int i = 0; i < n; ++i) list.at(i) = transformPoint(list.at(i), a);
}

}  // namespace tq
