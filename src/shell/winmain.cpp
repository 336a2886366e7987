// Start-up, the main loop and the scene dispatcher, and the configuration files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/platform.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "stage/stage_state.h"

namespace {

constexpr const char* kLibraryFailedMessage = "DirectXの初期化に失敗しました";
constexpr const char* kMissingKeyConfMessage = "key.confが存在しません";
constexpr int kLineBufferSize = 260;

void readKeyConf(FILE* file) {
  // The whole file: blanks of any length may stand before and between the numbers.
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  // A file without a single mask leaves every pad button unused: say why.
  if (parseKeyConf(text.c_str(), padButtonMasks) == 0)
    std::fprintf(stderr, "key.conf: %s; no pad button is assigned\n",
                 text.empty() ? "empty" : "holds no numbers");
}

void readMusicList() {
  FILE* file = openGameFile(".\\music\\music.txt");
  if (!file) return;
  for (auto& entry : musicFileNames) readLine(entry, kLineBufferSize, file);
  std::fclose(file);
}

// Reads one line as text-mode reading on Windows sees it: a CR right before
// a line feed is dropped (CR LF reads as LF), and it counts toward nothing.
// At most size - 1 characters, up to and including the line feed, then a NUL.
// False (and the buffer untouched) when the file is at its end.
bool readTextLine(char* buffer, int size, FILE* file) {
  int n = 0;
  while (n < size - 1) {
    int c = std::getc(file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(file);
      if (next == '\n') c = '\n';
      else if (next != EOF) std::ungetc(next, file);
    }
    buffer[n++] = char(c);
    if (c == '\n') break;
  }
  if (n == 0) return false;
  buffer[n] = '\0';
  return true;
}

// Cuts the buffer at its first line feed.
void cutLine(char* buffer, int size) {
  for (int i = 0; i < size; ++i) {
    if (buffer[i] == '\0') break;
    if (buffer[i] == '\n') {
      buffer[i] = '\0';
      break;
    }
  }
}

}  // namespace

void fillTrigTables() {
  for (int i = 0; i < 360; ++i) {
    double angle = i * kPi / 180.0;
    sinTable[i] = float(std::sin(angle));
    cosTable[i] = float(std::cos(angle));
  }
}

int parseKeyConf(const char* text, int32_t masks[16]) {
  const char* p = text;
  for (int i = 0; i < 16; ++i) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    const char* q = p;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return i;
    int64_t value = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
      if (value <= INT32_MAX) value = value * 10 + (*q - '0');
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    masks[i] = int32_t(value);
    p = q;
  }
  return 16;
}

char* readLine(char* buffer, int size, FILE* file) {
  if (size <= 0) return buffer;
  readTextLine(buffer, size, file);
  cutLine(buffer, size);
  return buffer;
}

FILE* openGameFile(const char* gamePath) {
  // Only a plain file: a folder of that name is no file, and a FIFO or a
  // device would stall the open or the reads.
  int fd = ::open(HostPath(gamePath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE* file = nullptr;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = ::fdopen(fd, "r");
  if (!file) ::close(fd);
  return file;
}

void loadSoundList(int first, int last, SoundHandle* handles) {
  for (int line = first; line <= last; ++line) handles[line - first] = 0;
  FILE* file = openGameFile(".\\sound\\sound.txt");
  if (!file) return;
  for (int line = 1; line <= last; ++line) {
    char buffer[kLineBufferSize] = {};
    if (!readTextLine(buffer, kLineBufferSize, file)) break;  // the list ends here
    cutLine(buffer, kLineBufferSize);
    if (line >= first) handles[line - first] = LoadSoundFile(buffer);
  }
  std::fclose(file);
  for (int line = first; line <= last; ++line) {
    if (handles[line - first] > 0) SetSoundHandleVolume(int(seVolume), handles[line - first]);
  }
}

void playMusicEntry(int entry) {
  if (entry < 0 || entry >= 10) return;
  PlayMusicFile(musicFileNames[entry], 3);
  SetMusicVolume(libraryMusicVolume(bgmVolume));
}

void onGraphicsRestored() { quitRequested = 1; }

SceneTableEntry sceneTableEntry(int32_t scene) {
  SceneTableEntry e;
  switch (scene) {
    case SceneNumber::Title: e.scene = titleScene; break;
    case SceneNumber::Stage: e.scene = stageScene; break;
    case SceneNumber::StageResult: e.scene = stageResultScene; break;
    case SceneNumber::GameOver: e.scene = gameOverScene; break;
    case SceneNumber::Logo: e.scene = logoScene; break;
    case SceneNumber::VersusMenu: e.scene = versusMenuScene; break;
    case SceneNumber::Options: e.scene = optionsScene; break;
    case SceneNumber::VersusHumanComputer:
      e.versus = versusBattleScene;
      e.player2IsComputer = true;
      break;
    case SceneNumber::VersusComputerHuman:
      e.versus = versusBattleScene;
      e.player1IsComputer = true;
      break;
    case SceneNumber::VersusTwoHumans: e.versus = versusBattleScene; break;
    case SceneNumber::VersusTwoComputers:
      e.versus = versusBattleScene;
      e.player1IsComputer = e.player2IsComputer = true;
      break;
    case SceneNumber::Records: e.scene = recordsScene; break;
    case SceneNumber::CourseResult: e.scene = courseResultScene; break;
    case SceneNumber::ShipSettings: e.scene = shipSettingsScene; break;
    case SceneNumber::Keyword: e.scene = keywordScene; break;
    default: break;  // 1, 7 and numbers outside the table have no scene
  }
  return e;
}

void runScene() {
  SceneTableEntry e = sceneTableEntry(currentScene);
  if (e.scene) e.scene();
  if (e.versus) e.versus(e.player1IsComputer, e.player2IsComputer);
}

int WinMain(void*, void*, char*, int) {
  SetWindowTitle("QAV2 -the 2nd paltrune-");
  if (InitLibrary() == -1) {
    MessageBoxA(GetMainWindow(), kLibraryFailedMessage, nullptr, kMessageIconError);
    return -1;
  }
  SetGraphRestoreHandler(onGraphicsRestored);
  SetDrawFilter(1);
  SetScreenMode(640, 480, 32, -1);
  resetStageState();

  SaveFile save;
  bool saveFailed = false;
  if (save.open()) {
    readSavedState(save);
    save.removeStaleTemporaries();
    save.close();
  } else {
    // The message is shown; the run ends before the first scene.
    quitRequested = 1;
    saveFailed = true;
  }

  padCount = GetPadCount();

  FILE* keyConf = openGameFile("key.conf");
  if (!keyConf) {
    MessageBoxA(GetMainWindow(), kMissingKeyConfMessage, nullptr, kMessageIconError);
    EndLibrary();
    save.close();
    return -1;
  }
  readKeyConf(keyConf);
  std::fclose(keyConf);

  readMusicList();
  fillTrigTables();
  SetDrawTarget(-2);

  while (ProcessWindowMessages() == 0) {
    if (IsKeyDown(Key::Esc) || quitRequested) break;
    ClearScreen();
    runScene();
  }

  EndLibrary();
  save.close();
  // A run cut short by an unusable save file is a failure, not a normal end.
  return saveFailed ? 1 : 0;
}
