// Versus mode front end: the menu that picks the two sides and the battle
// music, and the particle tunnel drawn behind a battle.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "stage/background.h"

// Battle music picked on the versus menu, 1..5 (music list line 3 + choice);
// reset to 1 each time the menu opens.
inline int8_t versusMusicChoice = 1;
// The music list entry of that choice (3 + choice; entry 4 for a choice
// outside 1..6), for the menu's preview and the battle.
int versusMusicEntry();

// The title's particle tunnel with the versus cells ("VSBACK3.bmp"), faded by
// alpha blending so the battle's own brightness keeps working on top.
// The battle declares it and calls load() before the first drawFrame().
class VersusTunnelBackdrop : public Background {
 public:
  // Loads the four cells and frees every particle.
  void load() override;
  // One frame: starts at most one particle, moves and draws the others.
  // level is the battle's fade brightness (its low 8 bits are used).
  void drawFrame(int32_t level) override;

  TunnelParticle particles[100] = {};
  GraphHandle cellImages[4] = {};
};
