// Whether text a script or a user gave is valid UTF-8, character by
// character: the JSON and XML the programs write keep such characters as
// they are and replace or escape the other bytes.
#ifndef UTF8_SEQUENCE_H
#define UTF8_SEQUENCE_H

#include <cstddef>
#include <string>

// The length (2 to 4) of the UTF-8 sequence of a character beyond ASCII at
// `i`, or 0: no overlong form, no surrogate, nothing beyond U+10FFFF, no
// U+FFFE or U+FFFF.
size_t utf8Length(const std::string& text, size_t i);

#endif
