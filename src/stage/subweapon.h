// Sub-weapons (plug-ins): fire while Z is held, pay energy per firing, then cool
// down. Their shots live in the shared player-shot pool (kinds 2..7 and 9).
#pragma once

#include <cstdint>

class SubWeapon {
 public:
  virtual ~SubWeapon() = default;
  // Loads the images, clears the cooldown, raises the level from the use count
  // and sets the shots per firing.
  virtual void load() = 0;
  // Counts the cooldown down, or fires when Z is held and energy allows.
  virtual void fire(int32_t playState) = 0;
  // Moves, tests and draws this plug-in's shots (0 play, 1 ship destroyed,
  // 2 boss destroyed; only in play does a body hit consume or delay a shot).
  virtual void updateShots(int8_t playState) = 0;
  // Cooldown left and full cooldown of the level; full 0 means no gauge.
  virtual void getCooldown(int32_t* current, int32_t* full) = 0;
};

class EmptyPlugin : public SubWeapon {
 public:
  void load() override;
  void fire(int32_t playState) override;
  void updateShots(int8_t playState) override;
  void getCooldown(int32_t* current, int32_t* full) override;
};

class ShotPlugin : public SubWeapon {
 public:
  void load() override;
  void fire(int32_t playState) override;
  void updateShots(int8_t playState) override;
  void getCooldown(int32_t* current, int32_t* full) override;

  int shotImage = 0;
  int32_t cooldown = 0;
};

class ArrowPlugin : public SubWeapon {
 public:
  void load() override;
  void fire(int32_t playState) override;
  void updateShots(int8_t playState) override;
  void getCooldown(int32_t* current, int32_t* full) override;
  static void spawnTrail(int32_t x, int32_t y, double angle);

  int arrowImage = 0;
  int laserImage = 0;
  int32_t cooldown = 0;
  uint8_t arrowsPerFiring = 0;
};

class SlashPlugin : public SubWeapon {
 public:
  void load() override;
  void fire(int32_t playState) override;
  void updateShots(int8_t playState) override;
  void getCooldown(int32_t* current, int32_t* full) override;
  static void spawnAfterimage(int32_t x, int32_t y, double angle, int32_t life);

  int bladeImage = 0;
  int32_t cooldown = 0;
  uint8_t bladesPerFiring = 0;
};

class BlowPlugin : public SubWeapon {
 public:
  void load() override;
  void fire(int32_t playState) override;
  void updateShots(int8_t playState) override;
  void getCooldown(int32_t* current, int32_t* full) override;
  static void spawnAfterimage(int32_t x, int32_t y, double angle);

  int blowImage = 0;
  int afterimageImage = 0;
  int32_t cooldown = 0;
  uint8_t blowsPerFiring = 0;
};

// Full cooldown of plug-in 1..4 at a level; levels outside 0..5 count as the
// nearest of 0 and 5, so the result is always above 0. Other plug-ins: 0.
int32_t pluginCooldown(int32_t plugin, int32_t level);
// Raises pluginLevels[plugin - 1] to 2..5 from the plug-in's use count (the
// highest threshold the count exceeds wins; below the first, no change).
void growPluginLevel(int32_t plugin);

// Picks the boss or one of its live parts at random and stores pointers to its
// position and alive value.
void pickRandomTarget(double** x, double** y, int32_t** alive);

// The sub-weapon for a plug-in number (1..4; anything else EmptyPlugin), not yet loaded.
SubWeapon* createSubWeapon(int32_t plugin);
