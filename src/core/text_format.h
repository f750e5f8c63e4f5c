// printf into a std::string, for the texts the core writes for the user.
#ifndef TEXT_FORMAT_H
#define TEXT_FORMAT_H

#include <string>

// At most 255 characters: one line, or a few numbers.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

#endif
