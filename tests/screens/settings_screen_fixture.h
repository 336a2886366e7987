// A private game folder for one screen test: the placeholder data set linked in
// (pack.dat, the sound and music lists, QR.bmp), a save.dat of the test's own,
// and the headless library with the call log recorded frame by frame. The
// folder is private so a screen that writes save.dat or a test that replaces
// QR.bmp never touches the folder other tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pack_writer.h"
#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "shell/temp_dir.h"
#include "stage/stage_test_support.h"

namespace screentest {

// One logged library call and the frame of the scene that made it (1 = the
// first frame; calls made while the scene sets up count as frame 1).
struct FrameCall {
  int frame;
  headless::Call call;
};

// A key held on frames first..last of the scene (1-based, inclusive); a hold
// from frame 1 is down already when the scene starts.
struct Hold {
  int key;
  int first, last;
};

class ScreenFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& data = stageDataDir();
    ASSERT_FALSE(data.empty()) << "qav2-mkdata did not make the data set";
    namespace fs = std::filesystem;
    for (const char* name : {"pack.dat", "sound", "music", "QR.bmp"})
      fs::create_symlink(fs::path(data) / name, fs::path(folder.path) / name);
    chdir_ = std::make_unique<ScopedChdir>(folder.path);

    headless::Enable(7);
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(-2);
    packArchive.path = "pack.dat";
    ASSERT_TRUE(packArchive.readDirectory("pack.dat"));
    headless::EnableLog(true);
    headless::ClearLog();
    headless::SetFrameHook(&ScreenFolderTest::hook, this);
    quitRequested = 0;
    padCount = 0;
  }

  void TearDown() override {
    headless::SetFrameHook(nullptr, nullptr);
    headless::ReleaseAllKeys();
    headless::EnableLog(false);
    EndLibrary();
    chdir_.reset();
  }

  // Writes save.dat with these unmasked words (the check word is filled in).
  void writeSave(const uint32_t (&words)[SaveWord::Count]) {
    std::vector<uint8_t> bytes(kSaveFileBytes);
    encodeSaveWords(words, bytes.data());
    ASSERT_TRUE(writeWholeFile(folder.file("save.dat"), bytes));
  }
  // Reads save.dat back; false when it is missing or fails its check.
  bool readSave(uint32_t (&words)[SaveWord::Count]) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(folder.file("save.dat"), &bytes) || bytes.size() != kSaveFileBytes)
      return false;
    return decodeSaveWords(bytes.data(), words);
  }

  // Runs one visit of a scene with the keys held as scripted; returns the
  // number of frames it presented. The calls it made are in `calls`.
  int runScene(void (*scene)(), std::vector<Hold> scriptedHolds) {
    calls.clear();
    headless::ClearLog();
    holds = std::move(scriptedHolds);
    base = headless::PresentCount();
    applyHolds(1);
    scene();
    collect(headless::PresentCount());
    headless::ReleaseAllKeys();
    return headless::PresentCount() - base;
  }

  // Logged calls of one operation, in order.
  std::vector<FrameCall> callsOf(const std::string& op) const {
    std::vector<FrameCall> out;
    for (const FrameCall& c : calls)
      if (c.call.op == op) out.push_back(c);
    return out;
  }

  // Called at the start of every window-message pump with the frame of the
  // scene about to run or running (several times a frame: the frame limiter
  // pumps while it waits).
  std::function<void(int)> onFrame;
  std::vector<FrameCall> calls;
  std::vector<Hold> holds;
  int base = 0;
  TempDir folder;

 private:
  void applyHolds(int frame) {
    for (const Hold& h : holds) headless::SetKey(h.key, false);
    for (const Hold& h : holds)
      if (h.first <= frame && frame <= h.last) headless::SetKey(h.key, true);
  }
  void collect(int presents) {
    for (const headless::Call& c : headless::Log())
      calls.push_back({presents - base + 1, c});
    headless::ClearLog();
  }
  static void hook(int presents, void* user) {
    auto* self = static_cast<ScreenFolderTest*>(user);
    self->collect(presents);
    const int frame = presents - self->base + 1;
    self->applyHolds(frame);
    if (self->onFrame) self->onFrame(frame);
  }
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace screentest
