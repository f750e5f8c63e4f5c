// A check's result as bytes, for the process that checked it to hand to
// the one that reports it.
#ifndef RESULT_WIRE_H
#define RESULT_WIRE_H

#include <string>

#include "check_result.h"

std::string encodeResult(const CheckResult& result);

// False if `bytes` is not a whole encoded result (the checking process
// ended before it had written all of it).
bool decodeResult(const std::string& bytes, CheckResult& result);

#endif
