// qav2-mkdata DIR [--force]: makes the complete placeholder data set in DIR.
#include <cstdio>
#include <cstring>
#include <string>

#include "data_set.h"

int main(int argc, char** argv) {
  std::string dir;
  bool force = false;
  // A second path clears dir so the run ends with the usage text; setting argc to 0 stops the loop
  // so later arguments cannot set dir again.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--force") == 0) force = true;
    else if (dir.empty()) dir = argv[i];
    else dir.clear(), argc = 0;
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: qav2-mkdata DIR [--force]\n"
                         "Makes pack.dat, save.dat, key.conf, music/, sound/ and QR.bmp in DIR.\n"
                         "An existing save.dat or key.conf is kept.\n");
    return 2;
  }
  bool skipped = false;
  std::string error;
  // skipped reports that the data set was already up to date and nothing was written.
  if (!makeDataSet(dir, force, &skipped, &error)) {
    std::fprintf(stderr, "qav2-mkdata: %s\n", error.c_str());
    return 1;
  }
  std::printf(skipped ? "qav2-mkdata: %s is up to date\n" : "qav2-mkdata: made the data set in %s\n",
              dir.c_str());
  return 0;
}
