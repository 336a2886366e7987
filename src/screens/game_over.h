// Game over: a white flash, the pulsing "GAMEOVER" picture, then fire for the
// title or fire with Right to play the same stage again.
#pragma once

// Scene 4.
void gameOverScene();
