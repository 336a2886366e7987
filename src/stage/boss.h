// Boss framework: the Boss base class, the parts pool and shared helpers.
#pragma once

#include <cstdint>

class Boss {
 public:
  virtual ~Boss() = default;
  virtual void load(int8_t* playState, int32_t* fade) = 0;
  virtual void update() = 0;
  virtual void draw() = 0;

  int8_t* playState = nullptr;
  int32_t* fade = nullptr;
  int32_t patternStep = 0;
  int32_t spare = 0;
  int32_t frameCounter = 0;
};

class EmptyBoss : public Boss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void update() override;
  void draw() override;
};

struct BossPart {
  int32_t state;
  int32_t mode;
  double x, y;
  double work1, work2;
  double radius;
  double work3;
  double angle;
  int32_t timer;
  int32_t hp;
};

inline BossPart bossParts[20] = {};

// Makes the boss object of a stage (EmptyBoss for stages without their own yet).
Boss* createBoss(int stage);
