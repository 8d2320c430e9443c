#pragma once
// "Rounded" everywhere in the program means: to the nearest integer, halves
// to the even neighbour (what the original's Round did). Never use qRound or
// std::round for such values: they round halves away from zero.

#include <cfenv>
#include <cmath>
#include <cstdint>

inline int RoundHalfEven(double value)
{
    // nearbyint honours the current rounding mode, which we never change
    // from round-to-nearest-even.
    return static_cast<int>(std::nearbyint(value));
}
