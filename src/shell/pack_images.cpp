/*
 * Loads the listed archive pictures in a single reopen/closeFile bracket, in the order given, or,
 * while the dry-run hook is set, only passes each named picture to that hook.
 */
#include "shell/pack_images.h"

#include "shell/archive.h"

void loadPackImages(std::initializer_list<PackImage> images) {
  if (packImageDryRun != nullptr) {
    for (const PackImage& image : images)
      if (image.name != nullptr) packImageDryRun(image);
    return;
  }
  packArchive.reopen();
  for (const PackImage& image : images) {
    if (image.name == nullptr) continue;
    // A positive cell count cuts the entry into a grid of separate handles.
    if (image.cells > 0) {
      packArchive.loadDividedGraphs(image.name, image.cells, image.across, image.down,
                                    image.width, image.height, image.handles);
    } else {
      packArchive.loadGraph(image.name, image.handles);
    }
  }
  packArchive.closeFile();
}
