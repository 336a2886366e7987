// What the screen tests share: a private game folder that links the
// placeholder data set and holds its own save.dat (so a screen that saves
// never touches the folder other test processes read), and a recorder that
// scripts keys frame by frame and keeps the logged calls with their frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// Links these files and folders of the placeholder data set into `folder`.
inline void linkDataSet(const std::string& folder, std::initializer_list<const char*> names) {
  namespace fs = std::filesystem;
  for (const char* name : names)
    fs::create_symlink(fs::path(stageDataDir()) / name, fs::path(folder) / name);
}

// Writes a save.dat with these unmasked words (the check word is filled in).
inline void writeSaveWords(const std::string& path, const uint32_t words[SaveWord::Count]) {
  uint8_t bytes[kSaveFileBytes];
  encodeSaveWords(words, bytes);
  ASSERT_TRUE(replaceFileAtomically(path.c_str(), bytes, sizeof bytes));
}

// The unmasked words of a save.dat; false when it is missing, not the size of
// a save or fails its check.
inline bool readSaveWords(const std::string& path, uint32_t words[SaveWord::Count]) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t bytes[kSaveFileBytes + 1];
  const size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  return got == kSaveFileBytes && decodeSaveWords(bytes, words);
}

// Puts a save.dat of the words `before` at path, lets a save that writes
// nothing of its own open and close it, as the next screen that saves would,
// and reads the file back into `after`: words an earlier save could not write
// are in it then. False when the file does not open or read back.
inline bool wordsAfterTheNextSave(const std::string& path, const uint32_t before[SaveWord::Count],
                                  uint32_t after[SaveWord::Count]) {
  writeSaveWords(path, before);
  {
    SaveFile next(path.c_str());
    if (!next.open()) return false;
  }
  return readSaveWords(path, after);
}

// Runs a scene with keys scripted per frame and keeps its logged calls, each
// with the frame that made it. The owner's frame hook calls present().
class SceneRecorder {
 public:
  virtual ~SceneRecorder() = default;

  // Runs one visit of the scene; returns the number of frames it presented.
  // The calls it made are in `calls`.
  int run(void (*scene)()) {
    calls.clear();
    headless::ClearLog();
    base = headless::PresentCount();
    setKeys(1);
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

  std::vector<FrameCall> calls;
  int base = 0;

 protected:
  // For the frame hook: keeps the calls so far (made after `presents`
  // presents, so they belong to the frame after them), sets the keys of the
  // frame about to run and returns that frame.
  int present(int presents) {
    collect(presents);
    const int frame = presents - base + 1;
    setKeys(frame);
    return frame;
  }
  // Which operations' calls to keep (all unless overridden).
  virtual bool kept(const std::string& op) const {
    (void)op;
    return true;
  }
  // Puts the keys down that the script holds on this frame.
  virtual void setKeys(int frame) = 0;

 private:
  void collect(int presents) {
    for (const headless::Call& c : headless::Log())
      if (kept(c.op)) calls.push_back({presents - base + 1, c});
    headless::ClearLog();
  }
};

// A stage-data test moved into a private folder with pack.dat and the sound
// and music lists linked in, a save.dat of its own (all words 0) and the call
// log on.
class PrivateFolderTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    if (HasFatalFailure()) return;
    linkDataSet(dir_.path, {"pack.dat", "music", "sound"});
    writeSave();
    std::filesystem::current_path(dir_.path);
    headless::EnableLog(true);
  }

  // A save.dat whose words are all 0 but the given ones.
  void writeSave(const std::vector<std::pair<int, uint32_t>>& set = {}) {
    uint32_t words[SaveWord::Count] = {};
    for (const auto& [word, value] : set) words[word] = value;
    writeSaveWords(savePath(), words);
  }
  // The unmasked words of save.dat; false when it is missing or fails its check.
  bool readSave(uint32_t words[SaveWord::Count]) const { return readSaveWords(savePath(), words); }
  std::string savePath() const { return dir_.file("save.dat"); }

 private:
  TempDir dir_;
};

// A result screen run in a private folder; the music volumes set and music
// stops it makes are gathered from the call log.
class ResultScreenTest : public PrivateFolderTest {
 protected:
  void SetUp() override {
    PrivateFolderTest::SetUp();
    if (HasFatalFailure()) return;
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
    PrivateFolderTest::TearDown();  // returns to the folder the test started in
  }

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
};

// A screen run in a private folder with the keys given by a function of the
// frame; keeps the logged calls of the operations in `keep`.
class SaveFolderTest : public PrivateFolderTest, public SceneRecorder {
 protected:
  using FrameCall = screentest::FrameCall;

  void SetUp() override {
    PrivateFolderTest::SetUp();
    if (HasFatalFailure()) return;
    headless::ClearLog();
    headless::SetFrameHook(
        [](int presents, void* user) {
          auto* self = static_cast<SaveFolderTest*>(user);
          const int frame = self->present(presents);
          if (self->onScreenFrame) self->onScreenFrame(frame);
        },
        this);
  }

  // Frames on which each key is held: keysDown(frame) gives the keys down.
  std::function<std::vector<int>(int frame)> keysDown;
  std::function<void(int frame)> onScreenFrame;
  std::set<std::string> keep = {"DrawGraphQuad", "PlaySoundHandle", "StopMusicPlayback",
                                "SetMusicVolume"};

 private:
  bool kept(const std::string& op) const override { return keep.count(op) != 0; }
  void setKeys(int frame) override {
    if (!keysDown) return;
    for (const int key : {Key::C, Key::X, Key::Z, Key::Up, Key::Down, Key::Left, Key::Right,
                          Key::Esc}) {
      headless::SetKey(key, false);
    }
    for (const int key : keysDown(frame)) headless::SetKey(key, true);
  }
};

// A screen run in a private folder that also links QR.bmp, on a library set
// up here rather than by StageDataTest, with keys scripted as holds; keeps
// every logged call.
class ScreenFolderTest : public ::testing::Test, public SceneRecorder {
 protected:
  void SetUp() override {
    const std::string& data = stageDataDir();
    ASSERT_FALSE(data.empty()) << "qav2-mkdata did not make the data set";
    linkDataSet(folder.path, {"pack.dat", "sound", "music", "QR.bmp"});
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
    writeSaveWords(folder.file("save.dat"), words);
  }
  // Reads save.dat back; false when it is missing or fails its check.
  bool readSave(uint32_t (&words)[SaveWord::Count]) {
    return readSaveWords(folder.file("save.dat"), words);
  }

  // Runs one visit of a scene with the keys held as scripted; returns the
  // number of frames it presented. The calls it made are in `calls`.
  int runScene(void (*scene)(), std::vector<Hold> scriptedHolds) {
    holds = std::move(scriptedHolds);
    return run(scene);
  }

  // Called at the start of every window-message pump with the frame of the
  // scene about to run or running (several times a frame: the frame limiter
  // pumps while it waits).
  std::function<void(int)> onFrame;
  std::vector<Hold> holds;
  TempDir folder;

 private:
  void setKeys(int frame) override {
    for (const Hold& h : holds) headless::SetKey(h.key, false);
    for (const Hold& h : holds)
      if (h.first <= frame && frame <= h.last) headless::SetKey(h.key, true);
  }
  static void hook(int presents, void* user) {
    auto* self = static_cast<ScreenFolderTest*>(user);
    const int frame = self->present(presents);
    if (self->onFrame) self->onFrame(frame);
  }
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace screentest
