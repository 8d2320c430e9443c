#pragma once
// The binary decisions libjpeg's arithmetic decoder makes in an 8 x 8
// block, told from the coefficients it decoded there: each position it
// goes over costs a decision, and a nonzero coefficient its sign and its
// magnitude, so a block tells them. Coefficients in natural order, as the
// decoder wrote them; a nonzero coefficient the block held before only
// adds to the count, never takes from it.

#include <QtGlobal>

// A first scan of the band ss..se: an AC scan of a progressive file before
// its point transform shifts the values, or the AC coefficients of a
// sequential one (1..63). Every coefficient up to the block's last nonzero
// one costs a decision (zero or not), every nonzero one the end-of-block
// decision before it, its sign and its magnitude (1 for 1, else two per
// bit of |v| - 1: at most 30), and a block ending before se its
// end-of-block decision.
int JpegFirstScanDecisions(const qint16* block, int ss, int se);

// A refinement of the band ss..se, from the block after it: every position
// up to the last nonzero coefficient a decision, every nonzero one also an
// end-of-block decision and a sign (at most), and a block ending before se
// its end-of-block decision.
int JpegRefinementDecisions(const qint16* block, int ss, int se);

// The block's nonzero coefficients, a bit each in natural order.
quint64 JpegNonzeroCoefficients(const qint16* block);
