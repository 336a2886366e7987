// Pool of 800 enemy shots dispatched by kind through enemyShotHandlers.
#pragma once

#include <cstdint>

struct EnemyShot {
  double x, y, vx, vy, angle;
  double* anchorX;
  double* anchorY;
  double aux1, aux2, aux3;
  uint8_t kind;  // 0 free, 1..67
  int32_t counter;
  int* images;
  int* extra[6];
  // Bookkeeping beyond the shot's own fields: a slot's generation advances
  // each time a shot is written into it; a shot anchored to another shot
  // remembers the owner's generation and last position, so a freed or reused
  // owner slot never moves it.
  uint32_t generation;
  uint32_t ownerGeneration;
  double ownerLastX, ownerLastY;
  // Where the slot's previous occupant was when the slot was taken again: an
  // owner freed and replaced within one frame still hands its final position
  // to the shots anchored to it that have not run since.
  double vacatedX, vacatedY;
};

inline EnemyShot enemyShots[800] = {};
extern void (*const enemyShotHandlers[68])(EnemyShot*);

// Entry 0 of the table: a free slot does nothing.
void doNothing(EnemyShot* shot);

void updateEnemyShots();

void spawnAimedEnemyShot(double x, double y, int32_t targetX, int32_t targetY, double speed,
                         int32_t counter, uint8_t kind, int* images);
void spawnEnemyShot(double x, double y, double angle, double speed, int32_t counter,
                    uint8_t kind, int* images, int* extra0 = nullptr, int* extra1 = nullptr,
                    int* extra2 = nullptr, int* extra3 = nullptr, int* extra4 = nullptr,
                    int* extra5 = nullptr);
void spawnEnemyShotAtEnd(double x, double y, double angle, double speed, int32_t counter,
                         uint8_t kind, int* images, int* extra0 = nullptr);
void spawnAnchoredEnemyShot(double dx, double dy, double* ownerX, double* ownerY,
                            double angle, double speed, int32_t counter, uint8_t kind,
                            int* images);
void spawnSnakingEnemyShot(double x, double y, double angle, double speed, int32_t counter,
                           uint8_t kind, int* images);
void placeEnemyShot(double x, double y, double angle, int32_t counter, uint8_t kind,
                    int* images, int* extra0 = nullptr, int* extra1 = nullptr);
void spawnEnemyShotRaw(double x, double y, double vx, double vy, double angle,
                       int32_t counter, uint8_t kind, int* images);
