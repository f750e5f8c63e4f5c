// pixelpipe-check: checks students' scene scripts against an exercise's
// goal, every virtual pixel of every compared frame, each submission in a
// process of its own under the script budgets, and tells for every pixel
// that differs what both pipelines decided there.
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "answer_check.h"
#include "check_options.h"
#include "difference_picture.h"
#include "exercise_check.h"
#include "exercise_folder.h"
#include "exercise_pack.h"
#include "json_text.h"
#include "junit_report.h"
#include "keys.h"
#include "messages.h"
#include "output_file.h"
#include "program.h"
#include "quoted.h"
#include "script_file.h"
#include "submission_jobs.h"
#include "texture_folder.h"

namespace {

// One submission, in its own process.
CheckResult checkFile(ExerciseCheck& goal, const std::string& file)
{
    std::string text, why;
    if (!readTextFile(file, (size_t)ScriptBudget::TextBytes, text, why)) {
        // An unreadable file becomes a result like any other, so the remaining submissions are
        // still checked and reported.
        CheckResult failed;
        failed.file = file;
        failed.verdict = CheckVerdict::Error;
        failed.error = file + ": cannot read the scene script: " + why;
        return failed;
    }
    SceneScript answer;
    answer.setText(file, text);
    return goal.check(answer, file);
}

// The difference pictures' names: the submission's file name without
// .lua, numbered where two submissions share one.
class PictureNames {
public:
    explicit PictureNames(const std::string& folder) : folder(folder) {}
    std::string next(const std::string& file)
    {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which takes the whole
        // name.
        std::string name = file.substr(file.find_last_of('/') + 1);
        // A file called just ".lua" keeps its name, as nothing would be left of it.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0) name.resize(name.size() - 4);
        // Counted after the ending is cut: a/cube.lua and b/cube.lua give cube.png and cube-2.png.
        int seen = ++uses[name];
        if (seen > 1) name += "-" + std::to_string(seen);
        return folder + "/" + name + ".png";
    }

private:
    std::string folder;
    std::map<std::string, int> uses;
};

// An empty --diff asks for no pictures and passes. Testing the folder before the goal is drawn
// saves a whole run that could not write its pictures.
bool checkOutputs(const CheckOptions& options, std::string& error)
{
    struct stat info;
    if (options.diff.empty() || (stat(options.diff.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) return true;
    error = "bad --diff " + quoted(options.diff) + ": not a folder; make it first";
    return false;
}

// Gives 0 if every submission solved the exercise, 1 if one did not, and 2 if an output could not
// be written. A failed output does not stop the checks or the JSON; it ends further pictures and
// the JUnit file, so `outputProblem` keeps the first cause.
int report(const Exercise& exercise, const CheckOptions& options, ExerciseCheck& goal, std::string& error)
{
    std::vector<CheckResult> results;
    PictureNames pictures(options.diff);
    std::string outputProblem;
    auto done = [&](const CheckResult& result) {
        if (!options.json) message("%s\n", oneLine(result.file + ": " + verdictText(result)).c_str());
        if (!options.diff.empty() && result.verdict != CheckVerdict::Error && outputProblem.empty()) {
            // shown() also sets the shell up for the scene in question, so the picture is made at
            // once, before another result changes the shell.
            ExerciseCheck::Shown shown = goal.shown(result);
            writeImageFile(pictures.next(result.file), differencePicture(*shown.goal, shown.pixels), outputProblem);
        }
        results.push_back(result);
    };
    // 0 jobs stands for one per processor.
    int jobs = options.jobs ? options.jobs : processorCount();
    // checkFile hands back nothing but its CheckResult; what is kept across submissions (names,
    // results, the first output problem) is touched by `done` alone.
    checkInProcesses(options.submissions, jobs, [&](const std::string& file) { return checkFile(goal, file); }, done);
    if (options.json) {
        std::string submissions;
        for (const CheckResult& r : results) submissions += (submissions.empty() ? "" : ", ") + resultJson(r);
        message("{\"exercise\": %s, \"title\": %s, \"submissions\": [%s]}\n", jsonString(exercise.name).c_str(),
                jsonString(exercise.title).c_str(), submissions.c_str());
    }
    if (!options.junit.empty() && outputProblem.empty())
        writeTextFile(options.junit, junitReport(exercise.name, results), outputProblem);
    // Tested before the verdicts, so a failed output gives 2 even where a submission differs.
    if (!outputProblem.empty()) {
        error = outputProblem;
        return 2;
    }
    for (const CheckResult& r : results)
        if (r.verdict != CheckVerdict::Solved) return 1;
    return 0;
}

// Whatever fails before the checking gives 2. The goal has to be drawn before packExercise or
// report, which both read it; with `pack` set no submission is checked.
int check(const CheckOptions& options, std::string& error)
{
    Exercise exercise;
    if (!readExerciseFolder(options.exercise, exercise, error) || !openTextureFolder(options.textures, error) ||
        !checkOutputs(options, error))
        return 2;
    ExerciseCheck goal(prepareShell);
    // only JSON tells why
    if (!goal.drawGoal(exercise, options.json || !options.diff.empty(), options.json, error)) return 2;
    if (options.pack) return writeTextFile(options.output, packExercise(exercise, goal), error) ? 0 : 2;
    return report(exercise, options, goal, error);
}

}  // namespace

int main(int argc, char** argv)
{
    setWorkbench(true);
    return runProgram("pixelpipe-check", [&](std::string& error) {
        CheckOptions options;
        // Bad options give 2 like other failed preparations, while help prints the usage and gives
        // 0 without reading an exercise.
        if (!parseCheckOptions(argc, argv, options, error)) return 2;
        if (!options.help) return check(options, error);
        message("%s", checkUsageText().c_str());
        return 0;
    });
}
