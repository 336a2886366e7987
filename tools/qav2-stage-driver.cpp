// Test driver: runs the game's real start-up and main loop, but enters the
// stage scene (stage 1, or the stage and difficulty given as arguments)
// instead of the logo. Run it in a data folder (pack.dat, save.dat, key.conf).
//   qav2-stage-driver [stage [difficulty]]
#include <cstdlib>

#include "shell/archive.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  initPackArchive();
  currentScene = SceneNumber::Stage;
  const int stage = argc > 1 ? std::atoi(argv[1]) : 1;
  const int difficulty = argc > 2 ? std::atoi(argv[2]) : 2;
  currentStage = stage >= 1 && stage <= 6 ? stage : 1;
  // Stages 1 to 5 are built for difficulties 2 to 5; stage 6 is played at 6.
  if (currentStage == 6) {
    currentDifficulty = 6;
  } else {
    currentDifficulty = difficulty >= 2 && difficulty <= 5 ? difficulty : 2;
  }
  return WinMain(nullptr, nullptr, nullptr, 0);
}
