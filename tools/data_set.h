// Making the complete placeholder data set from the manifest.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "manifest.h"
#include "pack_writer.h"

// The picture of one manifest entry, and its alpha companion.
Image renderImage(const ManifestImage& m);
Image renderAlpha(const ManifestImage& m);

// Every pack.dat entry: each manifest image and its companion, in manifest order.
std::vector<PackFileEntry> buildPackEntries();

// The first save.dat: difficulty 2, both volumes 10000, everything else 0.
std::vector<uint8_t> firstSaveFile();

// Writes pack.dat, save.dat, key.conf, music/ with music.txt, sound/ with
// sound.txt and QR.bmp into dir. When the data set there was made from the same
// manifest and all its files exist, nothing is written unless force is set.
// save.dat and key.conf are never overwritten: they belong to the player.
// Returns false with a message on failure; *skipped tells whether it was up to date.
bool makeDataSet(const std::string& dir, bool force, bool* skipped, std::string* error);

// File names the data set holds, relative to its folder.
extern const char* const kDataSetStamp;
