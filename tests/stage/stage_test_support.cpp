#include "stage_test_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"
#include "stage/stage_state.h"

const std::string& stageDataDir() {
  // Never destroyed, so the exit handler that removes the folder can still read it.
  static const std::string* dir = new std::string([] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qav2-stage-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) return std::string();
    const std::string command =
        std::string(QAV2_BINARY_DIR) + "/qav2-mkdata " + tmpl + " > /dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    std::atexit([] { std::filesystem::remove_all(stageDataDir()); });
    return tmpl;
  }());
  return *dir;
}

namespace {
void frameTrampoline(int presents, void* user) {
  auto* test = static_cast<StageDataTest*>(user);
  test->collectLog();
  test->runHook(presents);
}
}  // namespace

void StageDataTest::SetUp() {
  const std::string& dir = stageDataDir();
  ASSERT_FALSE(dir.empty()) << "qav2-mkdata did not make the data set";
  previousDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);

  headless::Enable(seed);
  ASSERT_EQ(InitLibrary(), 0);
  SetDrawTarget(-2);
  ASSERT_TRUE(packArchive.readDirectory("pack.dat"));
  for (int i = 0; i < 360; ++i) {
    const double a = i * kPi / 180.0;
    sinTable[i] = static_cast<float>(std::sin(a));
    cosTable[i] = static_cast<float>(std::cos(a));
  }
  seVolume = 10000;
  bgmVolume = 10000;
  currentScene = 2;
  currentStage = 1;
  currentDifficulty = 2;
  shipStyle = 0;
  shipFrame = 0;
  shipPlugin = 0;
  shipType = 1;
  quitRequested = 0;
  headless::SetFrameHook(frameTrampoline, this);
}

void StageDataTest::TearDown() {
  headless::SetFrameHook(nullptr, nullptr);
  headless::ReleaseAllKeys();
  headless::EnableLog(false);
  EndLibrary();
  if (!previousDir_.empty()) std::filesystem::current_path(previousDir_);
}

void StageDataTest::collectLog() {
  for (const auto& call : headless::Log()) {
    if (call.op == "PlaySoundHandle" && !call.args.empty()) {
      soundPlays[static_cast<int>(call.args[0])] += 1;
    }
  }
  headless::ClearLog();
}
