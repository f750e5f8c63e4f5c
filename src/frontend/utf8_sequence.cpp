/*
 * Decodes one sequence: the lead byte sets the length, continuation bytes add six bits each, then
 * the code is checked.
 */
#include "utf8_sequence.h"

size_t utf8Length(const std::string& text, size_t i)
{
    unsigned char c = (unsigned char)text[i];
    size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (!length || i + length > text.size()) return 0;
    unsigned long code = c & (0x7F >> length);
    for (size_t k = 1; k < length; k++) {
        unsigned char next = (unsigned char)text[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, under 0x800, so it is refused as overlong.
    static const unsigned long Least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
        code == 0xFFFF)
        return 0;
    return length;
}
