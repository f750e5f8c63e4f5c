// The checks as JUnit XML, as autograding runners read it: one test case
// a submission, its failure message the checker's line.
#ifndef JUNIT_REPORT_H
#define JUNIT_REPORT_H

#include <string>
#include <vector>

#include "check_result.h"

std::string junitReport(const std::string& exercise, const std::vector<CheckResult>& results);

#endif
