// Three-component vectors and 4 x 4 matrices on plain float arrays.
// Every operation writes its result through its first argument.
#ifndef LIBMATH_H
#define LIBMATH_H

#include "libDefs.h"

void vSub(float* ans, const float* a, const float* b);
void vAdd(float* ans, const float* a, const float* b);
float vSize(const float* v);
void vNorm(float* v);
void vXprod(float* v, const float* a, const float* b);   // v must not alias a or b
void vXprodnorm(float* v, const float* a, const float* b);
void vCopy(float* a, const float* b);                     // four components

void tmIden(Matrix m);
void tmMultVec(float* a, const Matrix m, const float* v); // a must not alias v
void tmMultMat(Matrix ans, const Matrix a, const Matrix b); // ans must not alias a or b
void tmCopy(Matrix b, const Matrix a);                    // destination first
void tmTranspose(Matrix tpmat, const Matrix mat);
void tmPutcol(const float* v, Matrix m, int col);         // rows 0 ... 2 only
void tmRotkth(Matrix mat, const float* k, float th);      // th in radians

#endif
