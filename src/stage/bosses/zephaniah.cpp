#include "stage/bosses/zephaniah.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/stage_state.h"

namespace {

constexpr double kTurnStep = degrees(3);
constexpr double kSpread = degrees(20);

// The body's patterns (patternStep): 0 chooses the next at random.
enum BodyPattern : int32_t {
  kChooseBodyPattern,
  kNeedleFans,
  kBouncingPair,
  kAimedBouncingPair,
  kRain,
  kStrikes,
  kThunder,
};
// The options' patterns (their part's mode): 0 chooses the next at random.
enum OptionPattern : int32_t {
  kChooseOptionPattern,
  kNeedle,
  kNeedleFan,
  kSpinningNeedles,
  kStrike,
  kStrikeFan,
};

struct OptionStart {
  double x, y;
};
// Where the options start, by the number of them.
constexpr OptionStart kOneOption[] = {{320, 230}};
constexpr OptionStart kTwoOptions[] = {{170, 60}, {470, 60}};
constexpr OptionStart kThreeOptions[] = {{170, 60}, {470, 60}, {320, 230}};
constexpr OptionStart kFourOptions[] = {{170, 60}, {470, 60}, {170, 250}, {470, 250}};
const OptionStart* const kOptionStarts[] = {nullptr, kOneOption, kTwoOptions, kThreeOptions,
                                            kFourOptions};

}  // namespace

int ZephaniahBoss::optionCount() { return std::clamp(currentDifficulty - 1, 0, 4); }

double& ZephaniahBoss::ornamentY() { return bossParts[4].y; }

void ZephaniahBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  bossY = 150.0;  // bossX stays where the stage reset put it (320)
  ornamentY() = 150.0;
  chooseGlideTarget();

  // Every option starts facing down, standing still, with pattern 1 (the mode
  // the stage reset gave it).
  const int count = optionCount();
  for (int i = 0; i < count; ++i) {
    BossPart& o = bossParts[i];
    o.state = 1;
    o.x = kOptionStarts[count][i].x;
    o.y = kOptionStarts[count][i].y;
    o.angle = kHalfPi;
    o.hp = 50 * currentDifficulty - 50;
  }

  loadPackImages({
      {"ZEPHANIAH.bmp", &bossImage},
      {"ZEPHANIAH_B1.bmp", &upperOrnamentImage},
      {"ZEPHANIAH_B2.bmp", &lowerOrnamentImage},
      {"ZEPHANIAH_SUB.bmp", &optionImage},
      {"ES_ESTRIKE.bmp", &strikeImage},
      {"ES_SRAIN.bmp", &rainImage},
      {"ES_NORMAL4.bmp", needleImages, 2, 1, 2, 15, 5},
      {"ES_TLIGHT.bmp", lightImages, 3, 1, 3, 129, 13},
      {"ES_REFLECT.bmp", reflectImages, 2, 2, 1, 18, 18},
      {"ES_THUNDER.bmp", thunderImages, 6, 1, 6, 800, 80},
      {"ES_TSPARTICLE.bmp", thunderSparkImages, 3, 3, 1, 16, 16},
  });
}

void ZephaniahBoss::chooseGlideTarget() {
  targetX = GetRandom(540) + 50;
  targetY = GetRandom(180) + 50;
  const double dx = targetX - bossX;
  const double dy = targetY - bossY;
  double dist = std::sqrt(dx * dx + dy * dy);
  if (dist == 0.0) dist = 1.0;
  bossVelX = dx / dist;
  bossVelY = dy / dist;
}

void ZephaniahBoss::update() {
  // The ornaments follow the body's vertical glide.
  bossX += bossVelX;
  bossY += bossVelY;
  ornamentY() += bossVelY;
  if (targetX - 5 < bossX && bossX < targetX + 5 && targetY - 5 < bossY &&
      bossY < targetY + 5) {
    chooseGlideTarget();
  }

  frameCounter += 1;
  if (bossPhase == 0) runPattern();

  const int count = optionCount();
  for (int i = 0; i < count; ++i) {
    if (bossParts[i].state == 1) runOption(&bossParts[i]);
  }
}

void ZephaniahBoss::fireFan() {
  const int32_t d = currentDifficulty;
  const double originY = bossY + 65.0;
  const double aim = std::atan2(playerY - originY, playerX - bossX);
  for (int32_t i = 0; i < d; ++i) {
    const double centre = aim + degrees(30 * i) - degrees(15 * (d - 1));
    spawnEnemyShot(bossX, originY, centre + degrees(1), 3.5, 0, kNeedleShot, &needleImages[0]);
    spawnEnemyShot(bossX, originY, centre - degrees(1), 3.5, 0, kNeedleShot, &needleImages[0]);
  }
}

// Thunder: the ornaments sink while the body rises, then lights crackle under
// the ornaments and beams strike where the ship is, then both return.
void ZephaniahBoss::fireThunderFrame() {
  const int32_t t = frameCounter;
  if (t < 20) {
    bossY -= 0.2;
    ornamentY() += 1.0;
    return;
  }
  if (t >= 300) {
    bossY += 0.2;
    ornamentY() -= 1.0;
    if (t >= 317) {
      frameCounter = 0;
      patternStep = kChooseBodyPattern;
    }
    return;
  }
  if (t % 4 == 0) {
    // Taken through cosine and sine, so the 360 that GetRandom can give is
    // simply a full turn.
    const double a = degrees(GetRandom(360));
    const int cell = GetRandom(2);
    spawnAnchoredEnemyShot(std::cos(a) * 20.0, std::sin(a) * 20.0 + 75.0, &bossX, &ornamentY(),
                           a, 0.0, 0, kAttachedLight, &lightImages[cell]);
  }
  const int32_t phase = t % 90;
  if (t % 2 == 0 && phase >= 61 && phase <= 89) {
    const int cell = GetRandom(5);
    placeEnemyShot(playerX, playerY, 0.0, currentDifficulty - 12, kThunderBeam,
                   &thunderImages[cell], thunderSparkImages);
  }
}

void ZephaniahBoss::runPattern() {
  const int32_t d = currentDifficulty;
  const int32_t t = frameCounter;
  switch (patternStep) {
    case kChooseBodyPattern: {
      // The choice widens below two thirds of the hit points, and again below
      // one third.
      int n = 1;
      if (bossHpBelow(kTwoThirds)) {
        n = 3;
        if (bossHpBelow(kOneThird)) n = 5;
      }
      patternStep = GetRandom(n) + 1;
      return;
    }
    case kNeedleFans: {
      const int32_t cycle = 150 - 10 * d;
      if (cycle != 0) {
        const int32_t r = t % cycle;
        if (r >= 1 && r <= 39 && t % 5 == 0) fireFan();
      }
      break;
    }
    case kBouncingPair:
    case kAimedBouncingPair:
      if (firesOn(t, 33 - 5 * d)) {
        const bool aimed = patternStep == kAimedBouncingPair;
        const uint8_t kind = aimed ? kBouncingAimedShot : kBouncingShot;
        const GraphHandle* images = &reflectImages[aimed ? 1 : 0];
        spawnAimedEnemyShot(bossX - 112.0, bossY - 50.0, playerX, playerY, 3.0, 0, kind, images);
        spawnAimedEnemyShot(bossX + 112.0, bossY - 50.0, playerX, playerY, 3.0, 0, kind, images);
      }
      break;
    case kRain:
      if (firesOn(t, 38 - 6 * d)) {
        spawnEnemyShot(bossX - 112.0, bossY - 50.0, -kHalfPi, 10.0, 0, kRainShot, &rainImage);
        spawnEnemyShot(bossX + 112.0, bossY - 50.0, -kHalfPi, 10.0, 0, kRainShot, &rainImage);
      }
      break;
    case kStrikes:
      if (firesOn(t, 60 - 10 * d)) {
        const double angle = degrees(210 + GetRandom(120));
        spawnEnemyShot(bossX, bossY + 65.0, angle, 8.0, 20, kStrikeShot, &strikeImage);
      }
      break;
    case kThunder:
      fireThunderFrame();
      return;
    default:
      // Not a pattern of this boss: choose again.
      patternStep = kChooseBodyPattern;
      frameCounter = 0;
      return;
  }
  if (t == 150) {
    frameCounter = 0;
    patternStep = kChooseBodyPattern;
  }
}

void ZephaniahBoss::runOption(BossPart* o) {
  const int32_t d = currentDifficulty;
  if (o->angle > kTwoPi) o->angle -= kTwoPi;
  o->timer += 1;
  if (o->timer < 100) {
    o->x += o->work1;
    o->y += o->work2;
  }
  const int32_t u = o->timer;

  if (o->mode == kChooseOptionPattern) {
    o->work1 = (GetRandom(600) + 20 - o->x) * 0.01;
    o->work2 = (GetRandom(380) + 20 - o->y) * 0.01;
    int n = 1;
    if (bossHpBelow(kTwoThirds)) {
      n = 3;
      if (bossHpBelow(kOneThird)) n = 4;
    }
    o->mode = GetRandom(n) + 1;
    return;
  }
  if (o->mode < 0 || o->mode > kStrikeFan) {
    // Not a pattern of the options: choose again next frame.
    o->mode = kChooseOptionPattern;
    o->timer = 0;
    return;
  }

  // Every pattern but the spinning one aims at the ship for its first 99
  // frames and then holds its facing. The raw angles are compared, so a
  // facing beyond pi may turn the long way round.
  bool turned = false;
  if (o->mode == kSpinningNeedles) {
    o->angle += kTurnStep;
    turned = true;
  } else if (u < 100) {
    const double target = std::atan2(playerY - o->y, playerX - o->x);
    o->angle += (target > o->angle) ? kTurnStep : -kTurnStep;
    turned = true;
  }
  if (turned) {
    o->radius = std::cos(o->angle) * 25.0;
    o->work3 = std::sin(o->angle) * 25.0;
  }

  const double mx = o->x + o->radius;
  const double my = o->y + o->work3;
  const double a = o->angle;
  int32_t limit = 0;
  switch (o->mode) {
    case kNeedle:
      if (firesOn(u, 42 - 5 * d)) spawnEnemyShot(mx, my, a, 3.0, 0, kNeedleShot, &needleImages[0]);
      limit = 150;
      break;
    case kNeedleFan:
      if (firesOn(u, 65 - 6 * d)) {
        for (double b : {a - kSpread, a, a + kSpread}) {
          spawnEnemyShot(mx, my, b, 3.0, 0, kNeedleShot, &needleImages[0]);
        }
      }
      limit = 150;
      break;
    case kSpinningNeedles: {
      const int32_t cycle = 37 - 6 * d;
      if (cycle != 0) {
        const int32_t r = u % cycle;
        if (r >= 1 && r <= 4) spawnEnemyShot(mx, my, a, 3.0, 0, kNeedleShot, &needleImages[1]);
      }
      limit = 130;
      break;
    }
    case kStrike:
      if (firesOn(u, 62 - 8 * d)) spawnEnemyShot(mx, my, a, 5.0, -1, kStrikeShot, &strikeImage);
      limit = 120;
      break;
    case kStrikeFan:
      if (firesOn(u, 77 - 10 * d)) {
        for (double b : {a - kSpread, a, a + kSpread}) {
          spawnEnemyShot(mx, my, b, 5.0, -1, kStrikeShot, &strikeImage);
        }
      }
      limit = 120;
      break;
  }
  if (u > limit) {
    o->timer = 0;
    o->mode = kChooseOptionPattern;
  }
}

void ZephaniahBoss::draw() {
  const bool fading = *playState == kStageBossDestroyed;
  if (fading) SetBlendMode(1, 255 - *fade);
  const int x = static_cast<int>(bossX);
  const int oy = static_cast<int>(ornamentY());
  DrawGraphAt(x - 174, oy - 176, upperOrnamentImage, 1);
  DrawGraphAt(x - 74, oy - 1, lowerOrnamentImage, 1);
  const int left = bossImageLeft();
  const int top = bossImageTop();
  DrawGraphAt(left, top, bossImage, 1);
  drawBossHitFlash(left, top, bossImage, 1);
  SetBlendMode(0, 0);
  if (fading) SetBlendMode(1, 255 - *fade);

  // The options are shot at here, so they can be destroyed in every frame the
  // boss is drawn, the introduction and the fade-out included.
  const int count = optionCount();
  for (int i = 0; i < count; ++i) {
    BossPart& o = bossParts[i];
    if (o.state == 0) continue;
    const int ox = static_cast<int>(o.x);
    const int oyPart = static_cast<int>(o.y);
    hitBossPart(&o, hitTestPlayerShots(ox - 10, oyPart - 30, 35, 60, 0));
    // Drawn once more in the frame it is destroyed.
    DrawGraphRotated(ox, oyPart, 1.0, o.angle, optionImage, 0, 0);
  }
  SetBlendMode(0, 0);
}
