// A scene script's own stages: the functions it assigns in the table
// `stage` (stage.inside = function(a, b, c) ... end) replace the pipeline's
// decisions of the blocks it ends after that, and the table `builtin` holds
// the pipeline's own under the same names, to call or to wrap.
//
// A stage is called in a protected call, so a failing stage unwinds no
// pipeline code: the block is finished with the pipeline's own stages and
// the failure then ends the run from myEnd, on the stage's line. Its
// instructions count in the frame's budget like the script's others.
#ifndef STAGE_CALLS_H
#define STAGE_CALLS_H

#include "stages.h"

struct lua_State;

// The tables `stage` and `builtin` of the globals table.
void openStageCalls(lua_State* L);

// myEnd, with the stages the script has assigned; false with the failure
// line's message on the top of the stack if a stage failed.
bool endWithStages(lua_State* L);

// `draw` (pipeline calls of C++, a built-in scene) with the stages the
// script has assigned; false with the failure line's message on the top of
// the stack if a stage failed.
bool drawWithStages(lua_State* L, void (*draw)());

// A lua_CFunction: the built-in scene whose letter is its argument, drawn
// with the stages the script has assigned.
int drawBuiltinWithStages(lua_State* L);

// From now on the script may assign `stage` alone: an answer to an
// exercise that asks for that one stage.
void allowOnlyStage(lua_State* L, Stage stage);

// While one lives, an answer to a stage exercise defines its stage, and
// the pipeline's calls are refused: the exercise's test scenes draw.
class AnswerDefinition {
public:
    AnswerDefinition();
    ~AnswerDefinition();
    AnswerDefinition(const AnswerDefinition&) = delete;
    AnswerDefinition& operator=(const AnswerDefinition&) = delete;
};
bool definingStageAnswer();

// Whether a stage is running: then the pipeline's calls are refused.
bool insideStage();

#endif
