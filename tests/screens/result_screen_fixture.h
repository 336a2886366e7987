// Runs a result screen in a private folder that links to the placeholder data
// set and holds its own save.dat, so a screen's save never touches the shared
// data folder other test processes read.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../shell/temp_dir.h"
#include "../stage/stage_test_support.h"
#include "platform/platform.h"
#include "shell/save_file.h"

class ResultScreenTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    if (HasFatalFailure()) return;
    namespace fs = std::filesystem;
    for (const char* name : {"pack.dat", "music", "sound"}) {
      fs::create_symlink(fs::path(stageDataDir()) / name, fs::path(dir_.path) / name);
    }
    writeSave();
    fs::current_path(dir_.path);
    headless::EnableLog(true);
    headless::SetFrameHook(
        [](int presents, void* user) {
          auto* test = static_cast<ResultScreenTest*>(user);
          test->takeMusicCalls();
          test->runHook(presents);
        },
        this);
  }
  void TearDown() override {
    headless::EnableLog(false);
    StageDataTest::TearDown();  // returns to the folder the test started in
  }

  // A save.dat whose words are all 0 but the given ones.
  void writeSave(const std::vector<std::pair<int, uint32_t>>& set = {}) {
    uint32_t words[SaveWord::Count] = {};
    for (const auto& [word, value] : set) words[word] = value;
    uint8_t bytes[kSaveFileBytes];
    encodeSaveWords(words, bytes);
    ASSERT_TRUE(replaceFileAtomically(savePath().c_str(), bytes, sizeof bytes));
  }
  // The unmasked words of save.dat; false when it is missing or fails its check.
  bool readSave(uint32_t words[SaveWord::Count]) {
    FILE* file = std::fopen(savePath().c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t bytes[kSaveFileBytes];
    const bool whole = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    return whole && decodeSaveWords(bytes, words);
  }
  std::string savePath() const { return dir_.file("save.dat"); }

  // Music volumes set and music stops seen in the call log while a screen runs
  // (gathered before the base class empties the log each frame).
  std::vector<int> volumes;
  int musicStops = 0;
  void takeMusicCalls() {
    for (const auto& call : headless::Log()) {
      if (call.op == "SetMusicVolume") volumes.push_back(static_cast<int>(call.args[0]));
      if (call.op == "StopMusicPlayback") ++musicStops;
    }
    collectLog();
  }
  // Call once the screen has returned, for the calls of its last frame.
  void finishLog() { takeMusicCalls(); }

 private:
  TempDir dir_;
};
