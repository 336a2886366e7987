// A headless library with the stage's shared images made as blank images,
// every pool and stage global of the ship, hit and effect routines at its start
// value, and the call log recording.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/hits.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"

class StageCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1);
    ASSERT_EQ(InitLibrary(), 0);
    SetScreenMode(640, 480, 32, 60);
    SetDrawTarget(-2);
    for (int i = 0; i < 360; ++i) {
      sinTable[i] = static_cast<float>(std::sin(i * 3.141592653589 / 180));
      cosTable[i] = static_cast<float>(std::cos(i * 3.141592653589 / 180));
    }
    makeImages();
    resetGlobals();
    headless::EnableLog(true);
    headless::ClearLog();
  }

  void TearDown() override {
    headless::EnableLog(false);
    headless::ReleaseAllKeys();
    EndLibrary();
  }

  static void makeImages() {
    // Each image is a blank image with its own size, and each sound is a fixed handle. Tests can
    // then tell the images and sounds apart in the logged calls.
    mainShotImage = CreateBlankGraph(8, 16);
    twinShotImage = CreateBlankGraph(6, 12);
    shieldImage = CreateBlankGraph(40, 40);
    explodeImage = CreateBlankGraph(32, 32);
    explode2Image = CreateBlankGraph(64, 64);
    explode3Image = CreateBlankGraph(8, 8);
    sfWaveImage = CreateBlankGraph(32, 32);
    shieldWaveImage = CreateBlankGraph(32, 32);
    for (int& h : shipImages) h = CreateBlankGraph(36, 20);
    for (int& h : hitWaveImages) h = CreateBlankGraph(80, 80);
    for (int& h : hitSlashImages) h = CreateBlankGraph(30, 396);
    for (int& h : hitSparkImages) h = CreateBlankGraph(100, 7);
    shotSound = 101;
    hitSound = 102;
    damageSound = 103;
    guardSound = 104;
  }

  // Zeroing the pools leaves every record with type or kind 0, which marks a free slot. The fields
  // written after that set the ship, combo, tension and boss values each test starts from.
  static void resetGlobals() {
    std::memset(static_cast<void*>(playerShots), 0, sizeof playerShots);
    std::memset(static_cast<void*>(effects), 0, sizeof effects);
    std::memset(static_cast<void*>(shieldRings), 0, sizeof shieldRings);
    std::memset(static_cast<void*>(bossParts), 0, sizeof bossParts);
    // The memset sets every part's mode to 0, so each boss part then has its mode set again, to 1.
    for (BossPart& p : bossParts) p.mode = 1;
    currentStage = 1;
    currentDifficulty = 2;
    shipStyle = 0;
    shipType = 1;
    attackFactor = 1.0f;
    damageTakenFactor = 1.0f;
    playerHp = playerMaxHp = 1000.0;
    playerEnergy = playerMaxEnergy = 100.0;
    playerX = 320;
    playerY = 430;
    shipWidth = 36;
    shipHeight = 20;
    playerHitWidth = 21;
    playerHitHeight = 12;
    shipAimAngle = 0.0;
    mainShotCooldown = 0;
    playerGuarding = 0;
    invulnerableFrames = 0;
    shieldWaveCooldown = 0;
    score = 0;
    scoreMultiplier = 1.0f;
    comboCount = 0;
    comboTimer = 4294967295u;
    comboNoDamage = comboNoGuard = 1;
    comboDisplayState = 0;
    comboZoom = 0.0;
    comboAlpha = 0;
    tensionNeedleAngle = 250.0f;
    tensionNeedleVelocity = 0.0f;
    tensionFactor = 1.0f;
    shotsFired = missedShots = guardUses = 0;
    redZoneAchieved = 0;
    bossX = 320.0;
    bossY = 100.0;
    bossHp = bossMaxHp = 1000.0;
    bossAlive = 1;
    bossHitFlash = 0;
    bossBodyShielded = 0;
    bossPhase = 0;
    bossImage = -1;
    bossImageWidth = 100;
    bossImageHeight = 60;
    // The boss body hit test is set to the routine that tests against the boss image's box.
    bossBodyTest = hitTestBossImageBox;
  }

  // The logged calls of one operation since the log was last cleared.
  static std::vector<headless::Call> calls(const std::string& op) {
    // Calls are kept in the order they were logged, so the first match is the earliest call.
    std::vector<headless::Call> out;
    for (const headless::Call& c : headless::Log()) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }

  // Only the first n records are scanned, and a record counts as free when its type is 0.
  static int countFree(const Effect* pool, int n) {
    int free = 0;
    for (int i = 0; i < n; ++i) free += pool[i].type == 0;
    return free;
  }

  // A live main shot of the standard ship in slot i.
  static PlayerShot& putShot(int i, double x, double y, int kind = 1, int w = 20, int h = 35) {
    PlayerShot& s = playerShots[i];
    // The whole record is reset first, so no field from an earlier use of the slot carries over
    // into the new shot.
    s = PlayerShot{};
    s.x = x;
    s.y = y;
    s.kind = kind;
    s.hitWidth = w;
    s.hitHeight = h;
    s.damage = 5;
    s.energyGain = 1.0;
    s.canHit = 1;
    return s;
  }
};
