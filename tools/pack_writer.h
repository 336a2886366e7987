// Writing pack.dat and small file helpers shared by the tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackFileEntry {
  std::string name;  // at most 19 characters
  std::vector<uint8_t> data;
};

// The bytes of an archive holding these entries in this order: the count, the
// directory, then each entry's bytes with its first 1024 bytes scrambled.
std::vector<uint8_t> buildPack(const std::vector<PackFileEntry>& entries);

bool readWholeFile(const std::string& path, std::vector<uint8_t>* bytes);
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeWholeFile(const std::string& path, const std::string& text);
