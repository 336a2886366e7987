// A small fixture for enemy-shot tests: an empty pool, a still ship with a
// 20 x 20 hit box, the boss at (320, 100), fake image sets whose handle numbers
// tell the cells apart in the call log, and a frame step that lowers the
// invulnerable frames as the stage scene does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"

class EnemyShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(12345);
    InitLibrary();
    std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});
    std::fill(std::begin(playerShots), std::end(playerShots), PlayerShot{});
    std::fill(std::begin(effects), std::end(effects), Effect{});
    std::fill(std::begin(bossParts), std::end(bossParts), BossPart{});
    playerX = 320;
    playerY = 400;
    playerHitWidth = playerHitHeight = 20;
    playerMaxHp = playerHp = 1000.0;
    playerMaxEnergy = playerEnergy = 100.0;
    damageTakenFactor = 1.0f;
    invulnerableFrames = 0;
    playerGuarding = 0;
    shieldWaveCooldown = 0;
    shipStyle = 0;
    currentDifficulty = 3;
    bossX = 320.0;
    bossY = 100.0;
    bossHp = 1000.0;
    bossPhase = 0;
    bossImageHeight = 100;
    for (int i = 0; i < 16; ++i) {
      images[i] = 100 + i;
      for (int e = 0; e < 6; ++e) extra[e][i] = 200 + 100 * e + i;
    }
    headless::EnableLog(true);
    headless::ClearLog();
  }
  void TearDown() override { headless::EnableLog(false); }

  // One frame of the pool; the log holds only this frame's calls afterwards.
  void frame() {
    headless::ClearLog();
    updateEnemyShots();
    if (invulnerableFrames > 0) --invulnerableFrames;
  }

  // Puts a shot of `kind` straight into `slot` (no spawner), standing still.
  EnemyShot& put(int slot, uint8_t kind, double x, double y, int32_t counter = 0) {
    EnemyShot& s = enemyShots[slot];
    uint32_t generation = s.generation;
    s = EnemyShot{};
    s.generation = generation + 1;  // a new occupant, as a spawner would mark it
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.counter = counter;
    s.images = images;
    for (int e = 0; e < 6; ++e) s.extra[e] = extra[e];
    return s;
  }

  // Draw calls of this frame, optionally only those of one image handle.
  static std::vector<headless::Call> draws(int handle = -1) {
    std::vector<headless::Call> out;
    for (const headless::Call& c : headless::Log()) {
      if (c.op.rfind("DrawGraph", 0) != 0) continue;
      int h = static_cast<int>(c.op == "DrawGraphRotated" ? c.args[4]
                               : c.op == "DrawGraphQuad"  ? c.args[8]
                                                          : c.args[2]);
      if (handle < 0 || h == handle) out.push_back(c);
    }
    return out;
  }

  static int countKind(uint8_t kind) {
    return static_cast<int>(std::count_if(std::begin(enemyShots), std::end(enemyShots),
                                          [kind](const EnemyShot& s) { return s.kind == kind; }));
  }

  int images[16];
  int extra[6][16];
};
