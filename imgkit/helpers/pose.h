#pragma once
// Rigid transforms in 3D as free functions over plain float arrays, apart
// from the game's Vector3 and Matrix3.
//
// A pose is six floats (tx, ty, tz, rx, ry, rz): a translation and angles in
// radians about the fixed x, y and z axes. A matrix is sixteen floats, 4 x 4
// column by column: m[4 * col + row], the translation in m[12], m[13], m[14].
// Flags are ints; anything but 0 counts as set.
//
// The two forms turn opposite ways on purpose: transformByPose translates and
// then rotates by Rz Ry Rx, while the matrix of poseToMatrix rotates by the
// transpose of Rx Ry Rz and then translates.

// Adds the translation unless rotateOnly is set, then rotates by Rz Ry Rx.
void transformByPose(float* point, const float* pose, int rotateOnly);

// The point times the matrix's upper three rows, with w = 0 when direction
// is set (no translation) and w = 1 otherwise; nothing is divided by w.
void transformByMatrix(float* point, const float* m, int direction);

// The pose of a rotation-and-translation matrix; the inverse of poseToMatrix
// while ry lies strictly between -90 and 90 degrees. At ry = +-90 degrees
// only rx + rz (or rz - rx) is defined: rx is then 0.
void matrixToPose(float* pose, const float* m);

void poseToMatrix(const float* pose, float* m);

// The product a b, stored into b when intoB is set, else into a; either may
// be the other.
void multiplyMatrix4(float* a, float* b, int intoB);
