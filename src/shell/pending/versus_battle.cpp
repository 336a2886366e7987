/*
 * Ignores both flags and shows one paced black frame per call.
 */
#include "shell/pending/blank_frame.h"
#include "shell/shell.h"

void versusBattleScene(bool, bool) { pendingSceneFrame(); }
