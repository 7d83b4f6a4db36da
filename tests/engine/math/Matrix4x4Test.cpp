/*
 * Checks Matrix4x4 storage, transforms, inversion and projection. Transform results are compared
 * with the same steps done by quaternion and vector arithmetic, and inverses are multiplied back
 * to the identity. FromRows and NearIdentity serve these tests by building a matrix from rows as
 * written on paper and by comparing one with the identity.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace {

using namespace Engine;
using MathTest::Near;

Matrix4x4 FromRows(const float (&rows)[4][4]) {
    Matrix4x4 r;
    // Writing through the row and column operator keeps the helper independent of how the elements
    // are stored.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = rows[row][col];
    return r;
}

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-4f) {
    Matrix4x4 id = Matrix4x4::identity();
    // Stops at the first element that is off. The index in the message follows storage order, so
    // element 12 is row 0, column 3.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - id.m[i]) > tol)
            return ::testing::AssertionFailure() << "element " << i << " is " << m.m[i];
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColAccess) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // An element's index is row + 4 * column, so the translation in column 3 starts at 12. Reading
    // it by row, column and position must agree with that.
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    struct Case {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
        Vector3 p;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
        {{10, 0, -5}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}},
        {{1, 2, 3}, {30, -45, 60}, {1, 3, 0.5f}, {-2, 0.5f, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.t, q, c.s);
        // The scale is applied to the point first, then the rotation, then the offset. In the
        // second case (0, 0, 1) becomes (0, 0, 2), is turned 90 degrees about y and is then moved.
        Vector3 expected = c.t + q * Vector3::Scale(c.s, c.p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(c.p), expected));
        EXPECT_TRUE(Near(m.MultiplyPoint(c.p), expected));
        // A vector is a direction, so the translation is left out while rotation and scale still
        // apply.
        EXPECT_TRUE(Near(m.MultiplyVector(c.p), q * Vector3::Scale(c.s, c.p)));
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(c.p), q * c.p));
        // The product acts from right to left, so the scale matrix stands last.
        EXPECT_TRUE(Near(
            m.MultiplyPoint(c.p),
            (Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.s)).MultiplyPoint(c.p)));
        // Rotation keeps volume: the determinant is the product of the scales.
        EXPECT_NEAR(m.determinant(), c.s.x * c.s.y * c.s.z, 1e-4);

        // No case has a zero scale, so an inverse exists. The round trip below gets a wider
        // tolerance because it gathers the rounding of two transforms.
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(NearIdentity(m * inv));
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(c.p)), c.p, 2e-4f));
    }
}

TEST(Matrix4x4Test, InverseAndDeterminantOfAGeneralMatrix) {
    // Every element non-trivial, so an index slip in the cofactor formulas shows.
    Matrix4x4 a = FromRows({{2, -1, 0, 3}, {1, 3, 2, 0}, {0, 1, 4, -2}, {1, 0, 1, 5}});
    // Expanding along the first row gives 2 * 56 + 1 * 18 + 0 - 3 * 11 = 97. Transposing must not
    // change it.
    EXPECT_NEAR(a.determinant(), 97, 1e-3);
    EXPECT_NEAR(a.transpose().determinant(), 97, 1e-3);
    // Both orders are multiplied out, since a true inverse works from the left and from the right.
    EXPECT_TRUE(NearIdentity(a * a.inverse()));
    EXPECT_TRUE(NearIdentity(a.inverse() * a));
    EXPECT_NEAR(a.inverse().determinant(), 1.0f / 97, 1e-6);

    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    // Near 0.3 and far 1000 put elements of very different size in one matrix, so more rounding
    // error is allowed.
    EXPECT_TRUE(NearIdentity(p * p.inverse(), 1e-3f));
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
    // Scaling y by 0 flattens space and can't be undone. The inverse is then the zero matrix, not
    // infinities from dividing by a zero determinant.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
    EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).determinant(), 0);
}

TEST(Matrix4x4Test, PerspectiveLooksDownPlusZAndDividesByW) {
    // The arguments are the vertical angle in degrees, the aspect, and the near and far distances.
    // After the division by w, depth runs from -1 at z = 1 to 1 at z = 100.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 100}), {0, 0, 1}));
    // 90 degrees vertical: a point at y = z sits on the top edge; aspect 2 halves x.
    EXPECT_TRUE(Near(p.MultiplyPoint({10, 10, 10}), {0.5f, 1, p.MultiplyPoint({0, 0, 10}).z}));
}

}  // namespace
