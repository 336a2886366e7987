// Boss framework: the Boss interface, the empty boss, the parts pool and the
// habits the bosses share (hit flash, destroyable parts). Everything the rest
// of the stage needs to know about a boss lives in the shared boss globals of
// stage/stage_state.h and in bossParts, not in the object.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Boss {
 public:
  virtual ~Boss() = default;
  // Called once after construction, before the introduction: stores the two
  // pointers, sets the boss's own start values and loads its images.
  virtual void load(int8_t* playState, int32_t* fade) = 0;
  // One frame of behaviour: frameCounter += 1, then the current phase's routine.
  virtual void update() = 0;
  // Draws the body, the parts and the hit flash; tests destroyable parts.
  virtual void draw() = 0;

  int8_t* playState = nullptr;  // the stage's play state, kStagePlaying and so on
                                // (read only)
  int32_t* fade = nullptr;      // the stage's fade counter (read only)
  int32_t patternStep = 0;
  int32_t spare = 0;  // cleared by every load, read by nothing
  int32_t frameCounter = 0;

 protected:
  // The part of load every boss shares: keeps the pointers and clears the counters.
  void beginLoad(int8_t* playStateByte, int32_t* fadeCounter);
};

// A boss whose behaviour is one routine per phase, 0 to 2: each frame counts
// the frame and runs the routine of bossPhase; any other phase (the boss being
// destroyed) does nothing.
class PhasedBoss : public Boss {
 public:
  void update() final;

 protected:
  virtual void updatePhase0() = 0;
  virtual void updatePhase1() = 0;
  virtual void updatePhase2() {}
};

// Made for a stage number outside 1..6: nothing to draw, fire or hit.
class EmptyBoss : public Boss {
 public:
  void load(int8_t* playState, int32_t* fade) override;  // bossImage = -1
  void update() override;
  void draw() override;
};

struct BossPart {
  int32_t state;  // 0 free or destroyed; the meaning of other values is the boss's own
  int32_t mode;   // the part's pattern or sub-state; the stage reset sets 1
  double x;
  double y;
  double work1;
  double work2;
  double radius;  // distance from the boss centre, or free
  double work3;
  double angle;   // radians
  int32_t timer;  // negative values are delays on some stages
  int32_t hp;     // hits the part can still take
};

inline BossPart bossParts[20] = {};

// Periodic boss actions fire when a counter modulo an interval that shrinks with
// the difficulty is the given remainder; an interval that has shrunk to 0 never
// fires, so no difficulty can divide by zero.
inline bool firesOn(int32_t counter, int32_t interval, int32_t remainder = 0) {
  return interval != 0 && counter % interval == remainder;
}

// Makes the boss object of a stage: the stage's own boss for 1..6, EmptyBoss
// for any other number.
Boss* createBoss(int stage);

// Shares of the full hit points below which the bosses change phase or widen
// their choice of patterns.
constexpr double kTwoThirds = 0.6666666666666666;
constexpr double kOneThird = 0.3333333333333333;
// True while bossHp is below share x bossMaxHp.
bool bossHpBelow(double share);

// Top-left corner of the body image drawn centred on (bossX, bossY), with the
// position truncated and the halves of the image size truncated.
int bossImageLeft();
int bossImageTop();

// The hit flash: while bossHitFlash is above 0, sets additive blending at
// extraWeight + bossHitFlash, draws the image again at (x, y) and lowers the flash
// by 50, so a hit (255) shows on six draws: 255, 205, 155, 105, 55, 5. Leaves the
// blend mode as it set it; the boss's draw resets it to none.
void drawBossHitFlash(int x, int y, GraphHandle image, int trans, int extraWeight = 0);

// A hit on a destroyable part, given the result of hitTestPlayerShots: a nonzero
// damage costs the part 1 hp whatever its size; when hp falls below 0 the part is
// destroyed (destroyBossPart). Returns true when this hit destroyed it.
bool hitBossPart(BossPart* part, int32_t damage);

// Destroys a part: state 0, three bursts around it (start counters 0, -10, -20,
// each a burst wave, an explosion and debris at a random offset of up to 30
// pixels) and currentDifficulty x scoreMultiplier x 1000 points, rounded down to a
// multiple of 10.
void destroyBossPart(BossPart* part);
