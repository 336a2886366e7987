// Reading a whole data file into memory: the one way the game reads its
// lists, key.conf, sound and music files and loose pictures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

std::string openFailure(int error) {
  if (error == ENOENT || error == ENOTDIR) return "missing";
  return std::string("cannot be read: ") + std::strerror(error);
}

std::string tooLarge(size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileBytes out;
  // Looked at before it is opened: opening a device can do things of its own
  // (a terminal, a tape), and a FIFO or a device would stall the reads.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    out.error = openFailure(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.error = "not a regular file";
    return out;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    out.error = tooLarge(maxBytes);
    return out;
  }
  // The name may have been replaced since: the open does not wait and the
  // file is checked again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.error = openFailure(errno);
    return out;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = "not a regular file";
    return out;
  }
  // Read to the end, not to the size the file had: it may have grown (or be
  // one of the kernel's files that give their size as 0). One byte past the
  // bound tells a file that is too large.
  const size_t limit = maxBytes + 1;
  std::vector<uint8_t> bytes(std::min<uint64_t>(uint64_t(st.st_size) + 1, limit));
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (bytes.size() == limit) break;
      bytes.resize(std::min(limit, bytes.size() * 2));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = openFailure(errno);
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    out.error = tooLarge(maxBytes);
    return out;
  }
  bytes.resize(got);
  out.bytes = std::move(bytes);
  return out;
}
