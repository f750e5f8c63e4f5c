// A scene script's own stages: the functions it assigns in the table
// `stage` (stage.inside = function(a, b, c) ... end) replace the pipeline's
// decisions of the blocks it ends after that, and the table `builtin` holds
// the pipeline's own under the same names, to call or to wrap.
//
// A stage is called in a protected call, so a failing stage unwinds no
// pipeline code: the block is finished with the pipeline's own stages and
// the failure then ends the run from myEnd, on the stage's line. Its
// instructions count in the budgets like the script's others, and each
// call is charged a fixed number of instructions besides.
#ifndef STAGE_CALLS_H
#define STAGE_CALLS_H

struct lua_State;

// The tables `stage` and `builtin` of the globals table.
void openStageCalls(lua_State* L);

// myEnd, with the stages the script has assigned; false with the failure
// line's message on the top of the stack if a stage failed.
bool endWithStages(lua_State* L);

// Whether a stage is running: then the pipeline's calls are refused.
bool insideStage();

#endif
