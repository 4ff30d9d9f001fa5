/*
 * Changes an affine matrix in place; scale, rotate and concat each add a step that acts after the
 * transform already held, translation included.
 */
#include "kestrune/platform/geom/Matrix.h"

#include <cmath>

namespace platform {

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    Matrix r(cs, sn, -sn, cs, 0, 0);
    concat(r);
}

// All six results are computed before any is stored, since later ones read the old values and m
// may be this same matrix.
void Matrix::concat(const Matrix& m) {
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        setTo(1, 0, 0, 1, -tx, -ty);
        return;
    }
    // A uniform scale of 2 with tx 10 has det 4 and inverts to a = 0.5, tx = -5.
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    double itx = -(ia * tx + ic * ty), ity = -(ib * tx + id * ty);
    setTo(ia, ib, ic, id, itx, ity);
}

// Equals rotating first and scaling afterwards, so unequal scales skew a rotated box.
void Matrix::createBox(double sx, double sy, double rotation, double tx_, double ty_) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, tx_, ty_);
}

}  // namespace platform
