// What the fuzz harnesses share: the headless library, a scratch folder on a
// memory file system where there is one, and writing an input to a file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace fuzz {

// Starts the headless library once for the whole run.
inline void startLibrary() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  headless::Enable(1, 0);
  InitLibrary();
}

// A folder of this process's own, removed at exit (but not when a finding
// ends the process: run.sh then removes QAV2_FUZZ_SCRATCH, where it puts
// them). /dev/shm keeps the many writes of a run off the disk.
inline const std::string& scratchFolder() {
  static const std::string path = [] {
    const char* given = std::getenv("QAV2_FUZZ_SCRATCH");
    std::string base = given && *given ? given : "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/qav2-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  // Registered after path is made, so it runs before path is destroyed.
  static const bool removedAtExit = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
  }) == 0;
  (void)removedAtExit;
  return path;
}

// Replaces the file with these bytes followed by a hole of `hole` bytes (read
// back as zeros), so a huge file costs neither memory nor disk.
inline void writeFile(const std::string& path, const uint8_t* data, size_t size,
                      uint64_t hole = 0) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  if (hole && ::ftruncate(fd, off_t(size + hole)) != 0) std::abort();
  ::close(fd);
}

}  // namespace fuzz
