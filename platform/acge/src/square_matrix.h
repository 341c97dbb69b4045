// Inversion and determinant of small square matrices, shared by the 2-D and 3-D transforms.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

namespace acge_detail {

// Gauss-Jordan elimination with partial pivoting. False (out untouched) when a pivot is not above tol in size.
template <std::size_t N>
bool InvertSquare(const double (&in)[N][N], double (&out)[N][N], double tol) {
  // Works on copies: the same row steps that turn a into the identity turn inv from the identity
  // into the inverse.
  double a[N][N];
  double inv[N][N];
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) {
      a[r][c] = in[r][c];
      inv[r][c] = r == c ? 1.0 : 0.0;
    }
  }
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < N; ++r) {
      // Taking the largest entry of the column keeps rounding errors small and gets past a zero on
      // the diagonal.
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // The limit is absolute, so it depends on the scale of the matrix. The negated form also
    // rejects a NaN pivot.
    if (!(std::fabs(a[pivot][col]) > tol)) return false;
    if (pivot != col) {
      for (std::size_t c = 0; c < N; ++c) {
        std::swap(a[pivot][c], a[col][c]);
        std::swap(inv[pivot][c], inv[col][c]);
      }
    }
    // Saved first because the loop turns a[col][col] into 1, and the later columns still need the
    // old value.
    const double p = a[col][col];
    for (std::size_t c = 0; c < N; ++c) {
      a[col][c] /= p;
      inv[col][c] /= p;
    }
    for (std::size_t r = 0; r < N; ++r) {
      if (r == col) continue;
      // Needs its own copy as well: the loop sets a[r][col] to about 0 when it reaches c == col.
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (std::size_t c = 0; c < N; ++c) {
        a[r][c] -= f * a[col][c];
        inv[r][c] -= f * inv[col][c];
      }
    }
  }
  // Writing out only after the last pivot has passed lets callers pass the same array as in and
  // out, and leaves it unchanged on failure.
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) out[r][c] = inv[r][c];
  }
  return true;
}

// Determinant by elimination with partial pivoting.
template <std::size_t N>
double Determinant(const double (&in)[N][N]) {
  double a[N][N];
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) a[r][c] = in[r][c];
  }
  double det = 1.0;
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < N; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // With no non-zero entry left in the column the determinant is zero; this also protects the
    // division below. There is no tolerance here, unlike in InvertSquare.
    if (a[pivot][col] == 0.0) return 0.0;
    if (pivot != col) {
      for (std::size_t c = 0; c < N; ++c) std::swap(a[pivot][c], a[col][c]);
      // Each row swap flips the sign: {{0, 1}, {1, 0}} needs one swap and gives -1.
      det = -det;
    }
    // Once the entries below the diagonal are cleared, the determinant is the product of the
    // pivots.
    det *= a[col][col];
    for (std::size_t r = col + 1; r < N; ++r) {
      const double f = a[r][col] / a[col][col];
      // Columns left of col are already cleared, so they can be skipped.
      for (std::size_t c = col; c < N; ++c) a[r][c] -= f * a[col][c];
    }
  }
  return det;
}

// Product of two N×N matrices, a · b.
template <std::size_t N>
void Multiply(const double (&a)[N][N], const double (&b)[N][N], double (&out)[N][N]) {
  // Collected here first because out may be a or b; writing straight into out would overwrite
  // entries still to be read.
  double r[N][N];
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = 0; j < N; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < N; ++k) sum += a[i][k] * b[k][j];
      r[i][j] = sum;
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = 0; j < N; ++j) out[i][j] = r[i][j];
  }
}

}  // namespace acge_detail
