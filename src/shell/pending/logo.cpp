/*
 * Until the real logo scene arrives, it shows one paced black frame.
 */
#include "shell/pending/blank_frame.h"
#include "shell/shell.h"

void logoScene() { pendingSceneFrame(); }
