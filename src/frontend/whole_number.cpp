/*
 * Accumulates digits from left to right; parseCount adds a range check to parseWhole.
 */
#include "whole_number.h"

#include <algorithm>
#include <climits>

bool parseWhole(const std::string& text, int& value)
{
    if (text.empty()) return false;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Capped at each digit, so the next n * 10 + 9 fits in long long.
        n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
    }
    value = (int)n;
    return true;
}

bool parseCount(const std::string& text, long limit, int& value)
{
    int n;
    if (!parseWhole(text, n) || n < 1 || n > limit) return false;
    value = n;
    return true;
}
