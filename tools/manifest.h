// The placeholder data set: every image the game loads from pack.dat, with the
// cell grid and cell size its loader asks for, and what the picture shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Look {
  Text,     // coloured text centred on black (black is the transparent colour)
  Plate,    // framed dark plate carrying centred text
  Blob,     // soft elliptical glow fading to black
  Ring,     // soft ring fading to black
  Digits,   // one glyph per cell, filling it
  Screen,   // a full picture with a heading
  Bar,      // horizontal gradient bar
  Shelf,    // a bar in the lower three fifths, its top rows clear for the
            // lettering drawn over them
  Hex,      // hexagon outline
  Ship,     // arrow-shaped ship, pointing up
  Meter,    // the tension dial
  Needle,   // the dial's needle, pointing up from the centre
  Frame,    // a border round a dark pane (the pane's cover is in the alpha companion)
  Label,    // text from the left edge, at most twice the font size
  Tab,      // dark strip carrying text from its left edge, fading out at its right end
  Glow,     // radial light falling smoothly to black, no rim
  Spot,     // a disc of light in the upper right part of the picture, faded by its
            // companion; black elsewhere
  Sheet,    // a few thin slanted light bands: a texture that can be added up
  Strip,    // seamless strip: bright top line over a dark vertical gradient
  Slash,    // thin streak along the cell's length, fading cell by cell
  Blade,    // crescent blade
  Arrow,    // arrow pointing right
  Missile,  // arrow-shaped missile, pointing down
  Caption,  // small text at the bottom right over a line
  Turret,   // round turret with its barrel pointing right
  Bullet,   // enemy bullet: a white-hot core inside a glow of the colour
  Glint,    // a small dim four-pointed spark
};

struct ManifestImage {
  const char* name;
  int across, down;      // cell grid (1 x 1 for a single image)
  int cellW, cellH;      // cell size (the whole size of a single image)
  Look look;
  uint32_t colour;       // 0xRRGGBB
  const char* text;      // cell texts separated by '|' (Digits: one glyph per cell);
                         // "TEXT@dx,dy" moves the lettering of a Text, Label,
                         // Plate or Tab cell by (dx, dy) pixels, kept inside
                         // the cell
  bool alpha;            // write an "_a" companion with soft edges
  // Where each cell's text starts, in pixels below the cell's top (one entry
  // per cell, -1 centred); null: every cell's text is centred.
  const int* textTops = nullptr;
};

const std::vector<ManifestImage>& imageManifest();

// Music loops by entry of music/music.txt (0 title .. 9 stage 6) and sound
// effects by line of sound/sound.txt (1 cursor .. 9 boss destroyed), as file
// names without folder and extension.
extern const char* const kMusicManifest[10];
extern const char* const kSoundManifest[9];

// The lettering of one cell and how far it is moved from where its look puts it.
struct CellText {
  std::string text;
  int dx = 0, dy = 0;
};

// One text per cell: the '|'-separated parts (Digits: the characters), padded
// with empty texts to the cell count, each with the move its "@dx,dy" ending
// gives (the ending is not part of the text).
std::vector<CellText> cellTexts(const ManifestImage& m);

// A fingerprint of the whole data set description (images, sounds, music and
// the generator's version), used to skip work when a data set is up to date.
uint64_t manifestFingerprint();
