#include "shell/archive.h"
#include "shell/shell.h"

namespace {
// The archive directory is read before the game starts; a missing or damaged
// pack.dat ends the process here with its message.
struct ReadArchiveFirst {
  ReadArchiveFirst() { initPackArchive(); }
} readArchiveFirst;
}  // namespace

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
