/*
 * Runs the check of each file in a forked child and collects the result through a pipe.
 * checkInProcesses keeps up to `jobs` children going, readJobs gathers their bytes, and a closed
 * pipe sends the job to finish, which reaps the child and makes a result or an error of it.
 * Results wait in a map until those of all earlier files have been reported.
 */
#include "submission_jobs.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "result_wire.h"

namespace {

struct Job {
    size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string bytes;
    time_t started = 0;
};

// In the child: the limits, the check, its result down the pipe.
[[noreturn]] void runChild(int fd, const std::string& file,
                           const std::function<CheckResult(const std::string&)>& check)
{
    // The soft limit of 120 s sends SIGXCPU, and the hard one of 125 s kills a child that survives
    // it. A sleeping child uses no processor time, so readJobs watches the clock as well.
    struct rlimit cpu = {SubmissionSeconds, SubmissionSeconds + 5};
    setrlimit(RLIMIT_CPU, &cpu);
    std::string bytes;
    try {
        bytes = encodeResult(check(file));
    } catch (...) {
        // _exit skips the exit handlers and stdio buffers that the child copied from its parent.
        _exit(3);
    }
    // A write may take only part of the bytes, so `at` moves on by what was taken.
    for (size_t at = 0; at < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(4);
        at += (size_t)n;
    }
    _exit(0);
}

std::string endText(int status)
{
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        // SIGXCPU comes from the soft limit, SIGKILL from the hard one or from readJobs.
        if (signal == SIGXCPU || signal == SIGKILL)
            return "the check took longer than " + std::to_string(SubmissionSeconds) + " s and was stopped";
        return std::string("the check ended by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "the check ended without a result (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

CheckResult finish(Job& job, const std::string& file)
{
    int status = 0;
    while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {}
    close(job.fd);
    CheckResult result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decodeResult(job.bytes, result)) return result;
    // A failed decode may have filled some fields, so the error starts from an empty result.
    result = CheckResult();
    result.file = file;
    result.verdict = CheckVerdict::Error;
    result.error = file + ": " + endText(status);
    return result;
}

bool start(Job& job, const std::string& file, const std::function<CheckResult(const std::string&)>& check,
           std::string& problem)
{
    int fds[2];
    if (pipe(fds) != 0) {
        problem = std::string("cannot make a pipe: ") + strerror(errno);
        return false;
    }
    fflush(stdout);   // the child must not write what the parent has buffered
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        problem = std::string("cannot start a process: ") + strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], file, check);
    }
    // While the parent held this end open, read would never report the end of the pipe and the job
    // would never finish. Closing it before the next fork also keeps later children from
    // inheriting it.
    close(fds[1]);
    job.pid = pid;
    job.fd = fds[0];
    job.started = time(nullptr);
    return true;
}

// Reads what the running jobs have written; a job whose pipe has closed
// is done.
void readJobs(std::map<int, Job>& running, std::vector<size_t>& finished)
{
    std::vector<pollfd> fds;
    for (auto& entry : running) fds.push_back({entry.first, POLLIN, 0});
    // Waits at most a second, so the time limit is tested even when no job writes.
    if (poll(fds.data(), fds.size(), 1000) < 0) return;
    time_t now = time(nullptr);
    for (pollfd& p : fds) {
        Job& job = running[p.fd];
        // The job is not finished here: its pipe closes when the process dies, and a read then
        // sees the end. Started at second 10, it is killed from second 131 on.
        if (now - job.started > SubmissionSeconds) kill(job.pid, SIGKILL);
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[65536];
        // One read for each ready pipe; what is left waits for the next round, and only a read of
        // 0 or a real error ends the job.
        ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n > 0) job.bytes.append(buffer, (size_t)n);
        else if (n == 0 || errno != EINTR) finished.push_back((size_t)p.fd);
    }
}

}  // namespace

int processorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (int)n;
}

void checkInProcesses(const std::vector<std::string>& files, int jobs,
                      const std::function<CheckResult(const std::string& file)>& check,
                      const std::function<void(const CheckResult&)>& done)
{
    std::map<int, Job> running;   // by the pipe's descriptor
    std::map<size_t, CheckResult> results;
    size_t next = 0, reported = 0;
    while (reported < files.size()) {
        // `jobs` must be at least 1, or nothing would start and the outer loop would not end.
        while (next < files.size() && (int)running.size() < jobs) {
            Job job;
            job.index = next;
            std::string problem;
            if (start(job, files[next], check, problem)) {
                running[job.fd] = job;
            } else {
                CheckResult failed;
                failed.file = files[next];
                failed.verdict = CheckVerdict::Error;
                failed.error = files[next] + ": " + problem;
                results[next] = failed;
            }
            next++;
        }
        std::vector<size_t> finished;
        if (!running.empty()) readJobs(running, finished);
        // finish closes the descriptor, and the entry is erased before another job starts, so a
        // reused number cannot meet an old key.
        for (size_t fd : finished) {
            Job& job = running[(int)fd];
            results[job.index] = finish(job, files[job.index]);
            running.erase((int)fd);
        }
        // If file 1 ends before file 0, its result waits here; once file 0 is in, both are
        // reported in one go.
        for (auto found = results.find(reported); found != results.end(); found = results.find(reported)) {
            done(found->second);
            results.erase(found);
            reported++;
        }
    }
}
