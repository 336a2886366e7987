#include "shell/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

constexpr uint32_t kSaveMask = 0x5A3CE1B7u;
constexpr const char* kCannotOpenMessage = "セーブデータが開けませんでした";
constexpr const char* kInvalidMessage = "セーブデータが不正です";
constexpr const char* kNotSavedMessage = "セーブデータに記録を保存できませんでした";
// A temporary is named after the file it replaces with this after it, then
// the writer's process id and a count: "save.dat.tmp.1234.0".
constexpr const char* kTempSuffix = ".tmp.";

uint32_t checkOf(const uint32_t words[SaveWord::Count]) {
  uint32_t x = 0;
  for (int i = 0; i < SaveWord::Check; ++i) x ^= words[i];
  return x;
}

// Words a save could not write, kept for the next one (bit i: word i).
struct UnsavedWords {
  uint64_t mask = 0;
  uint32_t words[SaveWord::Count] = {};
};
UnsavedWords& unsaved() {
  static UnsavedWords u;
  return u;
}

// Keeps the words of `mask` for the next save, over any kept before.
void keepForNextSave(const uint32_t words[SaveWord::Count], uint64_t mask) {
  UnsavedWords& u = unsaved();
  for (int i = 0; i < SaveWord::Count; ++i)
    if (mask >> i & 1) u.words[i] = words[i];
  u.mask |= mask;
}

// The file a save really replaces: what save.dat leads to when it is a link.
std::string resolvedPath(const char* path) {
  char* real = ::realpath(path, nullptr);
  if (!real) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

struct FolderAndName {
  std::string folder, name;
};
FolderAndName splitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string("."), path};
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A temporary of our own in the folder: created exclusively, so neither a
// file nor a link that is already there is ever written through.
int createTemporary(const std::string& target, std::string* temp) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = target + kTempSuffix + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A process id or a count as createTemporary writes them: decimal digits
// without a leading zero.
bool isDecimalCount(const std::string& s) {
  if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whether `name` is a temporary that createTemporary makes for the file
// called `target`; any other name, however alike, is the player's.
bool isOwnTemporary(const std::string& name, const std::string& target) {
  const std::string prefix = target + kTempSuffix;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  const size_t dot = rest.find('.');
  return dot != std::string::npos && isDecimalCount(rest.substr(0, dot)) &&
         isDecimalCount(rest.substr(dot + 1));
}

enum class Lock { Taken, HeldElsewhere, NotGiven };

// Takes the lock that keeps other copies of the game out. A file system may
// give no such lock (some network and FUSE mounts): then it fails for any
// reason but a lock held by another process.
Lock lockFile(int fd, int* error) {
  for (;;) {
    if (saveFileLock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    if (errno == EINTR) continue;
    *error = errno;
    return *error == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::NotGiven;
  }
}

// Opens the file for reading and writing with the lock that keeps other
// copies of the game out until it is closed; -1 when that fails, with `why`.
// Where the file system gives no lock the file is used without one, and
// stderr says so.
int openLocked(const char* path, std::string* why) {
  // Another copy may replace the file between our open and our lock; then
  // the lock is on a file that is no longer save.dat, and the new one is taken.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Non-blocking, so a FIFO or a device in its place cannot stall the open.
    int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      *why = std::strerror(errno);
      return -1;
    }
    struct stat opened, now;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      *why = "not a plain file";
      ::close(fd);
      return -1;
    }
    int error = 0;
    const Lock lock = lockFile(fd, &error);
    if (lock == Lock::HeldElsewhere) {
      *why = "held by another copy of the game";
      ::close(fd);
      return -1;
    }
    if (::stat(path, &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) {
      if (lock == Lock::NotGiven)
        std::fprintf(stderr, "%s: cannot be locked here (%s); used without the lock\n", path,
                     std::strerror(error));
      return fd;
    }
    ::close(fd);
  }
  *why = "replaced again and again while being opened";
  return -1;
}

}  // namespace

int (*saveFileLock)(int fd, int operation) = ::flock;

std::string saveWordName(int word) {
  static const char* const singles[] = {
      "bestMaxCombo",   "bestBonus",     "bestHitRate",      "bestScore",
      "bestStageTotal", "bestCourseTotal", "unlockFlags",    "bestGradesLow",
      "bestGradesHigh", "difficultySetting", "bgmVolume",    "seVolume"};
  if (word < 0 || word >= SaveWord::Count) return "?";
  if (word < SaveWord::BestMaxCombo) return "filler[" + std::to_string(word) + "]";
  if (word < SaveWord::PluginLevels) return singles[word - SaveWord::BestMaxCombo];
  if (word < SaveWord::PluginUseCounts)
    return "pluginLevels[" + std::to_string(word - SaveWord::PluginLevels) + "]";
  if (word < SaveWord::Check)
    return "pluginUseCounts[" + std::to_string(word - SaveWord::PluginUseCounts) + "]";
  return "check";
}

uint32_t saveMaskWord(uint32_t value) { return value ^ kSaveMask; }

void encodeSaveWords(const uint32_t words[SaveWord::Count], uint8_t out[kSaveFileBytes]) {
  for (int i = 0; i < SaveWord::Count; ++i) {
    uint32_t v = saveMaskWord(i == SaveWord::Check ? checkOf(words) : words[i]);
    for (int b = 0; b < 4; ++b) out[4 * i + b] = uint8_t(v >> (8 * b));
  }
}

bool decodeSaveWords(const uint8_t in[kSaveFileBytes], uint32_t words[SaveWord::Count]) {
  for (int i = 0; i < SaveWord::Count; ++i) {
    const uint8_t* p = in + 4 * i;
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24;
    words[i] = saveMaskWord(v);
  }
  return words[SaveWord::Check] == checkOf(words);
}

bool replaceFileAtomically(const char* path, const uint8_t* data, size_t size) {
  const std::string target = resolvedPath(path);
  std::string temp;
  int fd = createTemporary(target, &temp);
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces.
  struct stat old;
  if (::stat(target.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
  bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = err;
    return false;
  }
  // The rename itself reaches the disk with the folder. It has taken place
  // either way, so a folder that cannot be flushed does not fail the save.
  int dir = ::open(splitPath(target).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool SaveFile::open() {
  if (isOpen) return true;
  // Read and write access, as the writing screens need; the file is never created.
  std::string why;
  fd = openLocked(path.c_str(), &why);
  if (fd < 0) {
    std::fprintf(stderr, "%s: cannot be opened: %s\n", path.c_str(), why.c_str());
    openFailed = true;
    MessageBoxA(GetMainWindow(), kCannotOpenMessage, nullptr, kMessageIconError);
    return false;
  }
  if (!verify()) {
    closeFile();
    std::memset(words, 0, sizeof words);
    openFailed = true;
    MessageBoxA(GetMainWindow(), kInvalidMessage, nullptr, kMessageIconError);
    return false;
  }
  openFailed = false;
  isOpen = 1;
  // Words an earlier save could not write are newer than the file's.
  const UnsavedWords& u = unsaved();
  for (int i = 0; i < SaveWord::Count; ++i)
    if (u.mask >> i & 1) words[i] = u.words[i];
  written = u.mask;
  dirty = u.mask != 0;
  return true;
}

bool SaveFile::verify() {
  uint8_t bytes[kSaveFileBytes];
  size_t got = 0;
  while (fd >= 0 && got < sizeof bytes) {
    ssize_t n = ::pread(fd, bytes + got, sizeof bytes - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  // A short file fails the check like a wrong check word.
  return got == sizeof bytes && decodeSaveWords(bytes, words);
}

void SaveFile::closeFile() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool SaveFile::wordRange(int count, int byteOffset, int* first) const {
  if (count < 0 || byteOffset < 0 || byteOffset % 4 != 0) return false;
  int w = byteOffset / 4;
  if (w > SaveWord::Count - count) return false;
  *first = w;
  return true;
}

void SaveFile::readWord(int* value, int byteOffset) { readWords(value, 1, byteOffset); }

void SaveFile::readWords(int* values, int count, int byteOffset) {
  int w;
  if (!isOpen || !wordRange(count, byteOffset, &w)) return;
  for (int i = 0; i < count; ++i) values[i] = int(words[w + i]);
}

void SaveFile::writeWord(int value, int byteOffset) { writeWords(&value, 1, byteOffset); }

void SaveFile::writeWords(const int* values, int count, int byteOffset) {
  int w;
  if ((!isOpen && !openFailed) || !wordRange(count, byteOffset, &w)) return;
  for (int i = 0; i < count; ++i) {
    words[w + i] = uint32_t(values[i]);
    written |= uint64_t(1) << (w + i);
  }
  dirty = 1;
}

void SaveFile::writeFiller() {
  if (!isOpen) return;
  for (int i = 0; i < SaveWord::FillerCount; ++i) words[SaveWord::FillerFirst + i] = 0;
}

void SaveFile::writeCheckWord() {
  if (!isOpen) return;
  words[SaveWord::Check] = checkOf(words);
  dirty = 1;
}

void SaveFile::close() {
  if (!isOpen) {
    // Words written after an open that failed wait for the next save, as
    // those of a write that failed do.
    if (openFailed) keepForNextSave(words, written);
    openFailed = false;
    dirty = 0;
    written = 0;
    return;
  }
  if (dirty) {
    writeFiller();
    writeCheckWord();
    uint8_t bytes[kSaveFileBytes];
    encodeSaveWords(words, bytes);
    if (replaceFileAtomically(path.c_str(), bytes, sizeof bytes)) {
      unsaved().mask = 0;
    } else {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
      MessageBoxA(GetMainWindow(), kNotSavedMessage, nullptr, kMessageIconError);
      keepForNextSave(words, written);
    }
  }
  closeFile();
  isOpen = 0;
  dirty = 0;
  written = 0;
}

void SaveFile::removeStaleTemporaries() {
  if (!isOpen) return;
  const FolderAndName where = splitPath(resolvedPath(path.c_str()));
  DIR* dir = ::opendir(where.folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    if (!isOwnTemporary(e->d_name, where.name)) continue;
    // Only plain files: a link or anything else of that name is not ours.
    struct stat st;
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

void readSavedState(SaveFile& file) {
  int v = 0;
  uint32_t* singles[] = {&bestMaxCombo,   &bestBonus,       &bestHitRate,    &bestScore,
                         &bestStageTotal, &bestCourseTotal, &unlockFlags,    &bestGradesLow,
                         &bestGradesHigh};
  for (int i = 0; i < 9; ++i) {
    v = 0;
    file.readWord(&v, 4 * (SaveWord::BestMaxCombo + i));
    *singles[i] = uint32_t(v);
  }
  v = 0;
  file.readWord(&v, 4 * SaveWord::DifficultySetting);
  difficultySetting = v;
  v = 0;
  file.readWord(&v, 4 * SaveWord::BgmVolume);
  bgmVolume = uint32_t(v);
  v = 0;
  file.readWord(&v, 4 * SaveWord::SeVolume);
  seVolume = uint32_t(v);
  file.readWords(pluginLevels, 11, 4 * SaveWord::PluginLevels);
  file.readWords(pluginUseCounts, 11, 4 * SaveWord::PluginUseCounts);
  clampSavedState();
}

void clampSavedState() {
  difficultySetting = std::clamp(difficultySetting, 2, 5);
  bgmVolume = std::min<uint32_t>(bgmVolume, 10000);
  seVolume = std::min<uint32_t>(seVolume, 10000);
  for (int& level : pluginLevels) level = std::clamp(level, 0, 5);
}
