// Checking submissions in processes of their own, at most `jobs` at a
// time: a submission that crashes, spins or eats memory ends its own
// process and becomes one error verdict; the others go on.
#ifndef SUBMISSION_JOBS_H
#define SUBMISSION_JOBS_H

#include <functional>
#include <string>
#include <vector>

#include "check_result.h"

// Wall-clock and processor seconds a submission's process may take.
const int SubmissionSeconds = 120;

// Checks every file with `check`, each in a child process; `done` is
// called in the order of `files` as the results come in.
void checkInProcesses(const std::vector<std::string>& files, int jobs,
                      const std::function<CheckResult(const std::string& file)>& check,
                      const std::function<void(const CheckResult&)>& done);

// The machine's processors, for the default of --jobs.
int processorCount();

#endif
