#include "stage/bosses/zend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"
#include "stage/hits.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"

namespace {

// A stage 5 boss as its load leaves it, without the archive: images are blank
// graphs so that their draws show in the call log, and the body measures as
// the stage scene would measure "ZEND.bmp".
class ZendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(5);
    ASSERT_EQ(InitLibrary(), 0);
    currentStage = 5;
    currentDifficulty = 2;
    resetStageState();
    startBoss();
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  // The start values of the load, with blank images in place of the archive's.
  void startBoss() {
    boss = ZendBoss();
    boss.playState = &playState;
    boss.fade = &fade;
    bossX = 320.0;
    bossY = 100.0;
    bossPhase = 0;
    bossImageWidth = 60;
    bossImageHeight = 100;
    for (int i = 0; i < 4; ++i) {
      bossParts[i].state = 1;
      bossParts[i].angle = i * 5 * kDegToRad;
      bossParts[i + 4].state = 2;
      bossParts[i + 4].angle = kPi - i * 5 * kDegToRad;
    }
    for (int& h : boss.layerImages) h = CreateBlankGraph(95, 170);
    boss.glowImage = CreateBlankGraph(95, 96);
    for (int& h : boss.fireOrbImages) h = CreateBlankGraph(20, 20);
  }

  struct PatternRun {
    std::map<int, int> counts;  // shots made, by kind
    int frames = 0;             // updates until the pattern handed over
    int next = -1;              // the pattern step it handed over to
  };

  // Runs one pattern of the current phase from its first frame until it hands
  // over, counting the shots it made by kind and checking each kind's images;
  // the pool is emptied after every frame so it never fills.
  PatternRun runPattern(int step) {
    PatternRun run;
    boss.patternStep = step;
    boss.frameCounter = 0;
    clearEnemyShots();
    while (boss.patternStep == step && run.frames < 1000) {
      boss.update();
      ++run.frames;
      for (const EnemyShot& s : enemyShots) {
        if (s.kind == 0) continue;
        run.counts[s.kind] += 1;
        checkImages(s);
      }
      clearEnemyShots();
    }
    run.next = boss.patternStep;
    return run;
  }

  void checkImages(const EnemyShot& s) {
    switch (s.kind) {
      case 1:
        EXPECT_TRUE(s.images == &boss.normalImages[0] || s.images == &boss.normalImages[1]);
        break;
      case 16:
        EXPECT_EQ(s.images, &boss.vortexParticleImage);
        EXPECT_EQ(s.extra[0], &boss.vortexShotImage);
        EXPECT_EQ(s.extra[1], boss.vortexLightImages);
        EXPECT_EQ(s.extra[2], boss.vortexWaveImages);
        break;
      case 19: EXPECT_EQ(s.images, &boss.bladeCarrierImage); break;
      case 23:
        EXPECT_EQ(s.images, &boss.glowImage);
        EXPECT_EQ(s.extra[0], &boss.laserImage);
        EXPECT_EQ(s.counter, 100);
        break;
      case 24: EXPECT_EQ(s.images, &boss.verticalBarImage); break;
      case 25: EXPECT_EQ(s.images, &boss.horizontalBarImage); break;
      case 26:
        EXPECT_EQ(s.images, boss.reaimImages);
        EXPECT_EQ(s.counter, 60);
        break;
      case 27:
        EXPECT_EQ(s.images, &boss.convergingImage);
        EXPECT_EQ(s.extra[0], &boss.laserImage);
        break;
      case 67: EXPECT_EQ(s.images, &boss.normalImages[2]); break;
      default: ADD_FAILURE() << "unexpected kind " << int(s.kind);
    }
  }

  // Calls relocate until it reports the end; per frame the shield and the fade.
  struct Relocation {
    int frames = 0;
    int firstShielded = -1, lastShielded = -1;
    int lowestFade = 0;
  };
  Relocation relocateOnce() {
    Relocation r;
    bool done = false;
    while (!done && r.frames < 1000) {
      done = boss.relocate();
      ++r.frames;
      if (bossBodyShielded == 1) {
        if (r.firstShielded < 0) r.firstShielded = r.frames;
        r.lastShielded = r.frames;
      }
      r.lowestFade = std::min(r.lowestFade, boss.fadeOffset);
    }
    return r;
  }

  ZendBoss boss;
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

TEST_F(ZendTest, RelocationFadesGlidesAndShieldsByPhase) {
  struct Case {
    int phase, frames, shieldOn, shieldOff, lowestFade;
  };
  const Case cases[] = {{0, 150, 25, 124, -294}, {1, 90, 15, 74, -261}, {2, 45, 7, 36, -252}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    bossPhase = c.phase;
    for (int k = 0; k < 40; ++k) {
      const Relocation r = relocateOnce();
      EXPECT_EQ(r.frames, c.frames);
      EXPECT_EQ(r.firstShielded, c.shieldOn);
      EXPECT_EQ(r.lastShielded, c.shieldOff);
      EXPECT_EQ(r.lowestFade, c.lowestFade);
      EXPECT_EQ(bossBodyShielded, 0);
      EXPECT_EQ(boss.fadeOffset, 0);
      EXPECT_EQ(boss.relocationCounter, 0);
      // The glide ends on the point, which lies in the upper screen.
      EXPECT_EQ(bossX, boss.targetX);
      EXPECT_EQ(bossY, boss.targetY);
      EXPECT_GE(boss.targetX, 50);
      EXPECT_LE(boss.targetX, 590);
      EXPECT_GE(boss.targetY, 100);
      EXPECT_LE(boss.targetY, 350);
    }
  }
}

TEST_F(ZendTest, ShieldedBodyLetsPlayerShotsThrough) {
  bossPhase = 0;
  bossBodyTest = hitTestBossImageBox;
  auto hitsAt = [&](int relocationFrames) {
    startBoss();
    bossBodyShielded = 0;
    for (int i = 0; i < relocationFrames; ++i) boss.relocate();
    std::memset(playerShots, 0, sizeof playerShots);
    playerShots[0].kind = 1;
    playerShots[0].x = bossX;
    playerShots[0].y = bossY;
    playerShots[0].canHit = 1;
    playerShots[0].hitWidth = 20;
    playerShots[0].hitHeight = 35;
    return hitTestBoss(&playerShots[0]);
  };
  EXPECT_TRUE(hitsAt(24));
  EXPECT_FALSE(hitsAt(25));
  EXPECT_FALSE(hitsAt(124));
  EXPECT_TRUE(hitsAt(125));  // still fading in
}

struct PatternCase {
  int phase, step;
  int counts[4][2];  // by difficulty 2..5: {kind, shots} of the pattern's main kind
  int frames[4];     // updates until the pattern hands over, by difficulty
};

// One run of every pattern: the shots of its kind and its length.
const PatternCase kPatterns[] = {
    {0, 0, {{1, 72}, {1, 144}, {1, 216}, {1, 288}}, {160, 160, 160, 160}},
    {0, 1, {{19, 8}, {19, 15}, {19, 24}, {19, 50}}, {160, 160, 160, 160}},
    {0, 2, {{26, 60}, {26, 90}, {26, 120}, {26, 225}}, {160, 160, 160, 160}},
    {0, 3, {{24, 4}, {24, 5}, {24, 8}, {24, 16}}, {160, 160, 160, 160}},
    {0, 4, {{25, 4}, {25, 5}, {25, 8}, {25, 16}}, {160, 160, 160, 160}},
    {1, 0, {{24, 1}, {24, 2}, {24, 3}, {24, 4}}, {111, 131, 151, 171}},
    {1, 1, {{23, 5}, {23, 7}, {23, 11}, {23, 21}}, {141, 161, 181, 201}},
    {1, 2, {{23, 8}, {23, 12}, {23, 16}, {23, 20}}, {101, 101, 101, 101}},
    {1, 3, {{26, 96}, {26, 216}, {26, 512}, {26, 1000}}, {150, 150, 150, 150}},
    {1, 4, {{67, 36}, {67, 54}, {67, 72}, {67, 90}}, {150, 150, 150, 150}},
    {2, 0, {{23, 5}, {23, 8}, {23, 11}, {23, 14}}, {151, 151, 151, 151}},
    {2, 1, {{1, 320}, {1, 224}, {1, 528}, {1, 1600}}, {200, 200, 200, 200}},
    {2, 2, {{27, 8}, {27, 12}, {27, 16}, {27, 20}}, {120, 120, 120, 120}},
    {2, 3, {{23, 4}, {23, 5}, {23, 6}, {23, 10}}, {300, 300, 300, 300}},
};

TEST_F(ZendTest, ShotsAndLengthOfEachPatternByDifficulty) {
  for (const PatternCase& p : kPatterns) {
    for (int d = 2; d <= 5; ++d) {
      SCOPED_TRACE(testing::Message() << "phase " << p.phase << " pattern " << p.step
                                      << " difficulty " << d);
      currentDifficulty = d;
      bossPhase = static_cast<int8_t>(p.phase);
      PatternRun run = runPattern(p.step);
      const int kind = p.counts[d - 2][0];
      EXPECT_EQ(run.counts[kind], p.counts[d - 2][1]);
      EXPECT_EQ(run.frames, p.frames[d - 2]);
      // Each pattern makes one kind of shot, but for the two kinds of bar in the
      // prison grid and the vortex among the orbs.
      std::map<int, int> others = run.counts;
      others.erase(kind);
      if (p.phase == 1 && p.step == 0) {
        EXPECT_EQ(others, (std::map<int, int>{{25, d - 1}}));
      } else if (p.phase == 2 && p.step == 3) {
        EXPECT_EQ(others, (std::map<int, int>{{16, 1}}));
      } else {
        EXPECT_TRUE(others.empty());
      }
      // Every pattern is followed by a relocation, but the vortex by the orbs.
      const int relocation = (p.phase == 0) ? 5 : 6;
      EXPECT_EQ(run.next, (p.phase == 2 && p.step == 3) ? 0 : relocation);
      EXPECT_EQ(boss.frameCounter, 0);
      EXPECT_EQ(boss.volleyIndex, 0);
      EXPECT_EQ(bossPhase, p.phase);
    }
  }
}

TEST_F(ZendTest, PrisonGridCutsTheScreenIntoEqualStrips) {
  currentDifficulty = 3;
  bossPhase = 1;
  boss.patternStep = 0;
  std::vector<EnemyShot> bars;
  for (int f = 0; f < 131; ++f) {
    boss.update();
    for (EnemyShot& s : enemyShots) {
      if (s.kind != 0) bars.push_back(s);
    }
    clearEnemyShots();
  }
  ASSERT_EQ(bars.size(), 4u);
  // The first volley comes down from above and in from the left, the second up
  // from below and in from the right, both dying on the same frame.
  EXPECT_EQ(bars[0].kind, 24);
  EXPECT_EQ(bars[0].x, 213.0);
  EXPECT_EQ(bars[0].y, -265.0);
  EXPECT_GT(bars[0].vy, 25.9);
  EXPECT_EQ(bars[0].counter, 150);
  EXPECT_EQ(bars[1].kind, 25);
  EXPECT_EQ(bars[1].x, -345.0);
  EXPECT_EQ(bars[1].y, 160.0);
  EXPECT_GT(bars[1].vx, 33.9);
  EXPECT_EQ(bars[2].kind, 24);
  EXPECT_EQ(bars[2].x, 426.0);
  EXPECT_EQ(bars[2].y, 745.0);
  EXPECT_LT(bars[2].vy, -25.9);
  EXPECT_EQ(bars[2].counter, 130);
  EXPECT_EQ(bars[3].kind, 25);
  EXPECT_EQ(bars[3].x, 985.0);
  EXPECT_EQ(bars[3].y, 320.0);
  EXPECT_LT(bars[3].vx, -33.9);
  EXPECT_EQ(bars[3].counter, 130);
}

TEST_F(ZendTest, PhasesChangeOnlyAtTheEndOfARelocation) {
  bossHp = bossMaxHp;
  boss.patternStep = 3;
  for (int f = 0; f < 100; ++f) boss.update();
  bossHp = bossMaxHp * 0.3;  // below both thresholds at once
  for (int f = 100; f < 160; ++f) boss.update();
  EXPECT_EQ(boss.patternStep, 5);
  for (int f = 0; f < 149; ++f) boss.update();
  EXPECT_EQ(bossPhase, 0);
  EXPECT_EQ(boss.patternStep, 5);
  boss.update();  // the relocation's last frame
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.frameCounter, 0);

  // One whole phase 1 pattern and its relocation before phase 2.
  for (int f = 0; f < 111 + 89; ++f) boss.update();
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(boss.patternStep, 6);
  boss.update();
  EXPECT_EQ(bossPhase, 2);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.frameCounter, 0);

  // Exactly two thirds is not below two thirds.
  startBoss();
  bossHp = bossMaxHp * 0.6666666666666666;
  boss.patternStep = 5;
  for (int f = 0; f < 150; ++f) boss.update();
  EXPECT_EQ(bossPhase, 0);
  EXPECT_NE(boss.patternStep, 5);
}

TEST_F(ZendTest, PatternsChosenAfterARelocation) {
  struct Case {
    int phase, difficulty;
    std::set<int> chosen;
  };
  const Case cases[] = {{0, 2, {0, 1, 2, 3, 4}},
                        {1, 4, {0, 1, 2, 3, 4}},
                        {2, 2, {0, 1, 2}},  // never the vortex at difficulty 2
                        {2, 3, {0, 1, 2, 3}}};
  bossHp = bossMaxHp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    currentDifficulty = c.difficulty;
    bossPhase = static_cast<int8_t>(c.phase);
    std::set<int> chosen;
    for (int k = 0; k < 200; ++k) {
      const PatternRun run = runPattern(c.phase == 0 ? 5 : 6);
      chosen.insert(run.next);
      EXPECT_EQ(bossPhase, c.phase);
    }
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(ZendTest, FastestSpiralFillsThePoolWithoutHarm) {
  currentDifficulty = 5;
  bossPhase = 2;
  boss.patternStep = 1;
  for (int f = 0; f < 200; ++f) boss.update();
  EXPECT_TRUE(std::all_of(std::begin(enemyShots), std::end(enemyShots),
                          [](const EnemyShot& s) { return s.kind == 1; }));
  EXPECT_EQ(boss.patternStep, 6);
}

// Difficulties outside 2..5 never reach the stage, but their intervals of 0
// must not divide by zero nor the spiral read outside its table.
TEST_F(ZendTest, OddDifficultiesRunWithoutFault) {
  for (int d : {0, 1, 6, 7, 8, 10}) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    for (int phase = 0; phase < 3; ++phase) {
      bossPhase = static_cast<int8_t>(phase);
      for (int step = 0; step < 5; ++step) runPattern(step);
    }
  }
}

// Converging shots start on a circle of 300 pixels around the ship, face it,
// and set off one after another.
TEST_F(ZendTest, ConvergingShotsRingTheShip) {
  currentDifficulty = 4;
  bossPhase = 2;
  boss.patternStep = 2;
  boss.frameCounter = 59;
  playerX = 250.0;
  playerY = 380.0;
  boss.update();
  int i = 0;
  for (const EnemyShot& s : enemyShots) {
    if (s.kind == 0) continue;
    SCOPED_TRACE(i);
    ASSERT_EQ(s.kind, 27);
    const double dx = s.x - playerX, dy = s.y - playerY;
    EXPECT_NEAR(std::hypot(dx, dy), 300.0, 1e-9);
    EXPECT_NEAR(std::remainder(std::atan2(-dy, -dx) - s.angle, kTwoPi), 0.0, 1e-9);
    EXPECT_EQ(s.counter, -5 * i);
    ++i;
  }
  EXPECT_EQ(i, 8);
}

// The draw ignores the play state: the destroyed boss stays fully drawn while
// the stage fades out, the relocation fade being its only fade.
TEST_F(ZendTest, DrawStacksOrbsLayersAndGlow) {
  headless::EnableLog(true);
  playState = kStageBossDestroyed;
  fade = 100;
  bossX = 300.7;
  bossY = 120.2;
  boss.fadeOffset = -30;
  // One orb of each set, the others out of the way.
  for (int i = 0; i < 8; ++i) bossParts[i].state = 0;
  bossParts[0].state = 1;
  bossParts[0].angle = 0.0;
  bossParts[4].state = 2;
  bossParts[4].angle = kPi;
  headless::ClearLog();
  boss.draw();
  std::vector<headless::Call> draws;
  for (const auto& call : headless::Log()) {
    if (call.op.rfind("DrawGraph", 0) == 0) draws.push_back(call);
  }
  ASSERT_EQ(draws.size(), 9u);
  // Orbs behind the body, after a 3 degree turn.
  auto expectOrb = [&](const headless::Call& call, int image, double angle, bool forward) {
    const double r = 75.0 * std::cos(angle);
    EXPECT_EQ(call.op, "DrawGraphRotated");
    EXPECT_EQ(call.args[0], static_cast<int>(300.7 + r));
    EXPECT_EQ(call.args[1], static_cast<int>(forward ? 120.2 - r : 120.2 + r));
    EXPECT_NEAR(call.args[2], 1.0 + 0.25 * std::sin(angle), 1e-9);
    EXPECT_EQ(call.args[4], image);
    EXPECT_EQ(call.blendMode, 2);
    EXPECT_EQ(call.blendWeight, 225);
  };
  const double step = 0.052359877559816664;
  expectOrb(draws[0], boss.fireOrbImages[0], step, true);
  expectOrb(draws[1], boss.fireOrbImages[1], kPi - step, false);
  // Layers 0 and 1, the glow, layers 2 and 3: left edge 17 pixels left of the
  // image box, the layers 35 pixels up.
  const int x0 = 300 - 30 - 17, y0 = 120 - 50;
  struct Layer {
    int image, y, mode, weight;
  };
  const Layer layers[5] = {{boss.layerImages[0], y0 - 35, 1, 50},
                           {boss.layerImages[1], y0 - 35, 1, 120},
                           {boss.glowImage, y0 + 2, 2, 120},
                           {boss.layerImages[2], y0 - 35, 1, 50},
                           {boss.layerImages[3], y0 - 35, 1, 70}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& call = draws[2 + i];
    EXPECT_EQ(call.op, "DrawGraphAt");
    EXPECT_EQ(call.args[0], x0);
    EXPECT_EQ(call.args[1], layers[i].y);
    EXPECT_EQ(call.args[2], layers[i].image);
    EXPECT_EQ(call.args[3], layers[i].image == boss.glowImage ? 0 : 1);
    EXPECT_EQ(call.blendMode, layers[i].mode);
    EXPECT_EQ(call.blendWeight, layers[i].weight);
  }
  // Orbs in front, another 3 degrees on; the blend mode reset at the end.
  expectOrb(draws[7], boss.fireOrbImages[0], 2 * step, true);
  expectOrb(draws[8], boss.fireOrbImages[1], kPi - 2 * step, false);
  DrawGraphAt(0, 0, boss.glowImage, 0);
  EXPECT_EQ(headless::Log().back().blendMode, 0);
}

TEST_F(ZendTest, OrbAnglesTurnSixDegreesPerDrawAndWrap) {
  std::vector<double> start(8);
  for (int i = 0; i < 8; ++i) start[i] = bossParts[i].angle;
  for (int n = 1; n <= 600; ++n) {
    boss.draw();
    for (int i = 0; i < 8; ++i) {
      // Kept within one turn (the forward set may pass it by one step until
      // its next draw, the backward set never drops below 0).
      EXPECT_GE(bossParts[i].angle, 0.0);
      EXPECT_LT(bossParts[i].angle, kTwoPi + 0.06);
    }
  }
  // 600 draws of 6 degrees are ten whole turns.
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(std::remainder(bossParts[i].angle - start[i], kTwoPi), 0.0, 1e-6) << i;
  }
}

TEST_F(ZendTest, HitFlashShowsOnSixDrawsAddingTheRelocationFade) {
  headless::EnableLog(true);
  boss.fadeOffset = -60;
  bossHitFlash = 255;
  std::vector<int> weights;
  for (int i = 0; i < 10; ++i) {
    headless::ClearLog();
    boss.draw();
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphAt" && call.args[2] == boss.layerImages[2] &&
          call.blendMode == 2) {
        weights.push_back(call.blendWeight);
      }
    }
  }
  EXPECT_EQ(weights, (std::vector<int>{195, 145, 95, 45, 0, 0}));
}

// The load from the archive: start values, the orbs, and every image at the
// size of its cells.
class ZendLoadTest : public StageDataTest {};

TEST_F(ZendLoadTest, LoadSetsItsStartAndCutsItsImages) {
  currentStage = 5;
  resetStageState();
  bossVelX = bossVelY = 7.0;
  bossPhase = 2;
  ZendBoss boss;
  boss.patternStep = boss.spare = boss.frameCounter = 5;
  boss.relocationCounter = boss.fadeOffset = boss.volleyIndex = 9;
  int8_t playState = kStageIntroduction;
  int32_t fade = 0;
  boss.load(&playState, &fade);

  expectBaseLoaded(boss, &playState, &fade);
  EXPECT_EQ(boss.relocationCounter, 0);
  EXPECT_EQ(boss.fadeOffset, 0);
  EXPECT_EQ(boss.volleyIndex, 0);
  EXPECT_EQ(bossPhase, 0);
  EXPECT_EQ(bossX, 320.0);
  EXPECT_EQ(bossY, 100.0);
  EXPECT_EQ(boss.targetX, 320);
  EXPECT_EQ(boss.targetY, 100);
  EXPECT_EQ(bossVelX, 0.0);
  EXPECT_EQ(bossVelY, 0.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bossParts[i].state, 1);
    EXPECT_NEAR(bossParts[i].angle, i * 5 * kDegToRad, 1e-15);
    EXPECT_EQ(bossParts[i + 4].state, 2);
    EXPECT_NEAR(bossParts[i + 4].angle, kPi - i * 5 * kDegToRad, 1e-12);
  }
  EXPECT_EQ(bossParts[8].state, 0);

  std::vector<SizedImage> images = {
      {"ZEND", bossImage, 60, 100},
      {"ZEND2", boss.glowImage, 95, 96},
      {"ES_EMIX", boss.bladeCarrierImage, 30, 30},
      {"ES_PRSPEC", boss.laserImage, 20, 20},
      {"ES_BINSTALL", boss.convergingImage, 30, 30},
      {"ES_GSSHOT", boss.vortexShotImage, 100, 100},
      {"ES_GSPARTICLE", boss.vortexParticleImage, 15, 15},
      {"ES_SPRISONV", boss.verticalBarImage, 24, 530},
      {"ES_SPRISONH", boss.horizontalBarImage, 690, 24},
      {"ES_BIWAVE", boss.waveImage, 100, 100},
  };
  for (int h : boss.layerImages) images.push_back({"ZEND_AVESTA", h, 95, 170});
  for (int h : boss.fireOrbImages) images.push_back({"ES_E5FIRE", h, 20, 20});
  for (int h : boss.normalImages) images.push_back({"ES_NORMAL5", h, 20, 20});
  for (int h : boss.vortexWaveImages) images.push_back({"ES_GSWAVE", h, 140, 140});
  for (int h : boss.vortexLightImages) images.push_back({"ES_GSLIGHT", h, 70, 7});
  for (int h : boss.reaimImages) images.push_back({"ES_DIABOLOS", h, 25, 25});
  ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
}

// A player that keeps under the boss and fires wins stage 5 at difficulty 2.
TEST_F(ZendLoadTest, ScriptedPlayerDestroysTheStage5Boss) {
  currentStage = 5;
  currentDifficulty = 2;
  int highestPhase = 0;
  onFrame = [&](int) {
    highestPhase = std::max<int>(highestPhase, bossPhase);
    fireAndSteerUnder(bossX);
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_EQ(highestPhase, 2);  // all three phases were fought
  EXPECT_GT(playerHp, 0.0);
  EXPECT_GT(score, 0u);
}

}  // namespace
