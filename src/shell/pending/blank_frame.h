// Scenes that are not built yet show one black frame, paced like every scene's
// frames, and return, so the main loop keeps the window alive until Esc or a
// close ends it without keeping a core busy. Each such scene has its own file
// here, removed when the real scene arrives.
#pragma once

void pendingSceneFrame();
