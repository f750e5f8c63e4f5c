// Whole decimal numbers as the front ends read them from the user: digits
// only (no sign, no space, no zero byte), any number of them.
#ifndef WHOLE_NUMBER_H
#define WHOLE_NUMBER_H

#include <string>

// Values beyond INT_MAX are kept at INT_MAX, so that they cannot overflow
// or wrap around to a small number; false for anything but digits.
bool parseWhole(const std::string& text, int& value);

// A whole number from 1 to `limit`; false for anything else, leaving
// `value` as it was.
bool parseCount(const std::string& text, long limit, int& value);

#endif
