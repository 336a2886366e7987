// save.dat: 45 masked little-endian words, the last the XOR of the others.
// The words are kept in memory while the file is open; a close after a write
// replaces the file as a whole (temporary file, flushed, renamed over it), so
// save.dat is never left half-written. While one SaveFile has the file open it
// holds a lock on it, so a second copy of the game cannot open it meanwhile.
#pragma once

#include <cstdint>
#include <string>

// Word numbers of the saved state (byte offset = 4 x word).
namespace SaveWord {
constexpr int FillerFirst = 0, FillerCount = 10;
constexpr int BestMaxCombo = 10, BestBonus = 11, BestHitRate = 12, BestScore = 13,
              BestStageTotal = 14, BestCourseTotal = 15, UnlockFlags = 16,
              BestGradesLow = 17, BestGradesHigh = 18, DifficultySetting = 19,
              BgmVolume = 20, SeVolume = 21, PluginLevels = 22, PluginUseCounts = 33,
              Check = 44;
constexpr int Count = 45;
}  // namespace SaveWord

constexpr int kSaveFileBytes = 4 * SaveWord::Count;

// Name of every word of the map, for tools and messages ("pluginLevels[3]").
std::string saveWordName(int word);

// The fixed scramble of one word (its own inverse).
uint32_t saveMaskWord(uint32_t value);
// The 180 bytes of a file holding these unmasked words, with word 44 replaced
// by the check word of words 0..43.
void encodeSaveWords(const uint32_t words[SaveWord::Count], uint8_t out[kSaveFileBytes]);
// Unmasks the 180 bytes; true when the check word holds.
bool decodeSaveWords(const uint8_t in[kSaveFileBytes], uint32_t words[SaveWord::Count]);
// Writes the bytes to path through a temporary file of its own, created in the
// same folder and never through a link, that is flushed and renamed over path;
// the folder is flushed after the rename. When path is a link the file it
// leads to is replaced and the link stays. False, with errno set, when any
// step fails (path untouched, the temporary removed).
bool replaceFileAtomically(const char* path, const uint8_t* data, size_t size);

// The lock a SaveFile takes on the open file (flock); tests put one here that
// fails as a given file system would.
extern int (*saveFileLock)(int fd, int operation);

class SaveFile {
 public:
  SaveFile() = default;
  explicit SaveFile(const char* filePath) : path(filePath) {}
  ~SaveFile() { close(); }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Opens, locks and checks the file; true when open and valid. A failure
  // (missing, not a plain file, held by another copy of the game, replaced
  // while being opened, or failing its check) shows its message, with a line
  // on stderr saying why the file could not be opened, and leaves the object
  // closed; words written to it all the same are kept, like those of a write
  // that fails, for the next save. Words that an earlier save could not
  // write are laid over the words read, so this save writes them too. Where
  // the file system gives no lock the file is used without one (a line on
  // stderr).
  bool open();
  // Reads the 45 words of the open file into `words`; true when the check holds.
  bool verify();
  void readWord(int* value, int byteOffset);
  void readWords(int* values, int count, int byteOffset);
  void writeWord(int value, int byteOffset);
  void writeWords(const int* values, int count, int byteOffset);
  void writeFiller();
  void writeCheckWord();
  // After a write: filler and check word, then the whole file is replaced.
  // When that fails the player is told, and the words written stay in memory
  // for the next save to try again.
  void close();
  // Removes what saves cut short left behind: temporaries beside the file,
  // by the exact names saves give them ("save.dat.tmp.<process>.<count>").
  // Only while open: the lock keeps every other copy from saving meanwhile.
  void removeStaleTemporaries();

  std::string path = "save.dat";
  uint8_t isOpen = 0;
  uint8_t dirty = 0;
  uint32_t words[SaveWord::Count] = {};  // unmasked, while open

 private:
  bool wordRange(int count, int byteOffset, int* first) const;
  void closeFile();
  int fd = -1;              // the open, locked file
  bool openFailed = false;  // the last open failed: words written are kept for later
  uint64_t written = 0;     // bit i: word i was written (or is carried over unsaved)
};

// Start-up's read of words 10..43 into the saved-state globals, then the clamp.
void readSavedState(SaveFile& file);
// Brings the saved-state globals into what the game can use: difficulty 2..5,
// volumes 0..10000, plug-in levels 0..5.
void clampSavedState();
