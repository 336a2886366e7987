// Runs a screen in a private folder that links to the placeholder data set and
// holds its own save.dat, so a screen that saves never touches the data folder
// the other test processes share. Keeps the logged calls the test asks for,
// each with the frame of the screen that made it (1 = the first frame; the
// set-up before the first frame counts as frame 1).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../shell/temp_dir.h"
#include "../stage/stage_test_support.h"
#include "platform/platform.h"
#include "shell/save_file.h"

class SaveFolderTest : public StageDataTest {
 protected:
  struct FrameCall {
    int frame;
    headless::Call call;
  };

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
    headless::ClearLog();
    headless::SetFrameHook(
        [](int presents, void* user) {
          auto* self = static_cast<SaveFolderTest*>(user);
          self->collect(presents);
          const int frame = presents - self->base_ + 1;
          self->setKeys(frame);
          if (self->onScreenFrame) self->onScreenFrame(frame);
        },
        this);
  }
  void TearDown() override { StageDataTest::TearDown(); }

  // A save.dat whose words are all 0 but the given ones.
  void writeSave(const std::vector<std::pair<int, uint32_t>>& set = {}) {
    uint32_t words[SaveWord::Count] = {};
    for (const auto& [word, value] : set) words[word] = value;
    uint8_t bytes[kSaveFileBytes];
    encodeSaveWords(words, bytes);
    ASSERT_TRUE(replaceFileAtomically(savePath().c_str(), bytes, sizeof bytes));
  }
  // The unmasked words of save.dat; false when it is missing or fails its check.
  bool readSave(uint32_t words[SaveWord::Count]) const {
    FILE* file = std::fopen(savePath().c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t bytes[kSaveFileBytes];
    const bool whole = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    return whole && decodeSaveWords(bytes, words);
  }
  std::string savePath() const { return dir_.file("save.dat"); }

  // Runs the screen; the calls of the kept operations are in `calls`.
  // Returns the number of frames presented.
  int run(void (*scene)()) {
    calls.clear();
    headless::ClearLog();
    base_ = headless::PresentCount();
    setKeys(1);
    scene();
    collect(headless::PresentCount());
    headless::ReleaseAllKeys();
    return headless::PresentCount() - base_;
  }
  std::vector<FrameCall> callsOf(const std::string& op) const {
    std::vector<FrameCall> out;
    for (const FrameCall& c : calls) {
      if (c.call.op == op) out.push_back(c);
    }
    return out;
  }
  // Frames on which each key is held: keysDown(frame) gives the keys down.
  std::function<std::vector<int>(int frame)> keysDown;
  std::function<void(int frame)> onScreenFrame;
  std::set<std::string> keep = {"DrawGraphQuad", "PlaySoundHandle", "StopMusicPlayback",
                                "SetMusicVolume"};
  std::vector<FrameCall> calls;

 private:
  void collect(int presents) {
    // Draws made after `presents` presents belong to the frame after them.
    for (const headless::Call& c : headless::Log()) {
      if (keep.count(c.op) != 0) calls.push_back({presents - base_ + 1, c});
    }
    headless::ClearLog();
  }
  void setKeys(int frame) {
    if (!keysDown) return;
    for (const int key : {Key::C, Key::X, Key::Z, Key::Up, Key::Down, Key::Left, Key::Right,
                          Key::Esc}) {
      headless::SetKey(key, false);
    }
    for (const int key : keysDown(frame)) headless::SetKey(key, true);
  }
  TempDir dir_;
  int base_ = 0;
};
