// Sub-weapons (plug-ins): fire while Z is held, pay energy per firing, then cool
// down. Their shots live in the shared player-shot pool (kinds 2..7 and 9).
#pragma once

#include <cstdint>

#include "platform/platform.h"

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

// What the four plug-ins share: the cooldown and its gauge, and the steps of a
// firing around the shots each one places.
class CoolingPlugin : public SubWeapon {
 public:
  // Counts a running cooldown down; otherwise, with Z held and the energy
  // paid, places the plug-in's shots, then starts the cooldown and counts the
  // uses (nothing of the two when placeShots reports no use).
  void fire(int32_t playState) final;
  void getCooldown(int32_t* current, int32_t* full) final;

  int32_t cooldown = 0;

 protected:
  // countsDownWhilePositive: the cooldown runs while it is above 0 rather
  // than while it is not 0.
  CoolingPlugin(int32_t plugin, double energyCost, bool countsDownWhilePositive = false)
      : plugin_(plugin),
        energyCost_(energyCost),
        countsDownWhilePositive_(countsDownWhilePositive) {}
  // The part of load every plug-in shares once its images are loaded: clears
  // the cooldown, raises the level from the use count and returns the level.
  int32_t startStage();
  // The level the formulas see (saved data may hold anything).
  int32_t level() const;
  // Places the shots of one firing and returns the uses to count; 0 means
  // none, and then no cooldown starts either.
  virtual int32_t placeShots() = 0;

 private:
  int32_t plugin_;
  double energyCost_;
  bool countsDownWhilePositive_;
};

class ShotPlugin : public CoolingPlugin {
 public:
  ShotPlugin() : CoolingPlugin(1, 1.8) {}
  void load() override;
  void updateShots(int8_t playState) override;

  GraphHandle shotImage = 0;

 private:
  int32_t placeShots() override;
};

class ArrowPlugin : public CoolingPlugin {
 public:
  ArrowPlugin() : CoolingPlugin(2, 10.0) {}
  void load() override;
  void updateShots(int8_t playState) override;
  static void spawnTrail(int32_t x, int32_t y, double angle);

  GraphHandle arrowImage = 0;
  GraphHandle laserImage = 0;
  uint8_t arrowsPerFiring = 0;

 private:
  int32_t placeShots() override;
};

class SlashPlugin : public CoolingPlugin {
 public:
  SlashPlugin() : CoolingPlugin(3, 30.0) {}
  void load() override;
  void updateShots(int8_t playState) override;
  static void spawnAfterimage(int32_t x, int32_t y, double angle, int32_t life);

  GraphHandle bladeImage = 0;
  uint8_t bladesPerFiring = 0;

 private:
  int32_t placeShots() override;
};

class BlowPlugin : public CoolingPlugin {
 public:
  BlowPlugin() : CoolingPlugin(4, 25.0, true) {}
  void load() override;
  void updateShots(int8_t playState) override;
  static void spawnAfterimage(int32_t x, int32_t y, double angle);

  GraphHandle blowImage = 0;
  GraphHandle afterimageImage = 0;
  uint8_t blowsPerFiring = 0;

 private:
  int32_t placeShots() override;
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
