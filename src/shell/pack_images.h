// A set of pictures loaded from the image archive in one reopen/close bracket.
#pragma once

#include <initializer_list>

#include "platform/platform.h"

// One picture to load: a whole entry into *handles, or, with cells above 0, a
// grid of that many images (across x down, each width x height, row by row)
// into handles[0 .. cells - 1]. An entry without a name is passed over (a
// picture that only some cases load).
struct PackImage {
  const char* name = nullptr;
  GraphHandle* handles = nullptr;
  int cells = 0;
  int across = 0;
  int down = 0;
  int width = 0;
  int height = 0;
};

// Reopens the archive, loads the pictures in the order given (the library
// hands out handles in that order) and closes the file again.
void loadPackImages(std::initializer_list<PackImage> images);

// When set, loadPackImages hands every picture to it instead, loads nothing
// and leaves the archive closed: the check of the data set runs the loaders so
// to see every picture they ask for.
inline void (*packImageDryRun)(const PackImage& image) = nullptr;
