// The boss introduction: the boss's name and a "VS" banner over the live
// background, ship and boss, while the boss's bar fills; then play begins.
#include "stage/stage_intro.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/background.h"
#include "stage/boss.h"
#include "stage/enemy_shots.h"
#include "stage/hud.h"
#include "stage/stage_state.h"

namespace {

// The background is advanced this many frames, unseen, before the first introduction frame.
constexpr int kPreRollFrames = 200;
// X of the VS banner's centre for stages 1 to 6; any other stage uses the first entry.
constexpr int kBannerX[6] = {200, 140, 230, 120, 200, 150};

}  // namespace

// Three phases follow from n. While n > 4000 (k below 30) the banner zooms in: k = 0 gives scale
// 4.0 at weight 0, and k = 29 gives 1.1 at 232. While n < 250 (k above 180) it grows and fades: k
// = 181 gives 1.1 at weight 225. Between the two it holds at 1.0 and 255.
void stageIntroBanner(int32_t k, double* scale, int32_t* weight) {
  const int32_t n = 4750 - 25 * k;
  const int32_t zoomCount = 40 - k;
  const int32_t zoomWeight = 8 * k;
  *scale = 1.0;
  *weight = 255;
  if (n > 4000) {
    *scale = zoomCount * 0.1;
    *weight = zoomWeight;
  }
  if (n < 250) {
    *scale = (k - 180) * 0.1 + 1.0;
    *weight = n;
  }
}

bool runStageIntro(int8_t* playState, int32_t* /*fade*/, int32_t* shimmer,
                   const GraphHandle* bossNameImages, Background* background, int32_t fullCooldown,
                   Boss* boss, GraphHandle meterImage, GraphHandle needleImage) {
  FrameLimiter limiter;
  GraphHandle vsImage = 0;
  GraphHandle barImages[2] = {};
  GraphHandle nameImage = 0;
  char name[32];
  std::snprintf(name, sizeof name, "ESTAGENAME%d.bmp", static_cast<int>(currentStage));
  const bool named = currentStage >= 1 && currentStage <= 6;
  loadPackImages({{"VS.bmp", &vsImage},
                  {"VSBACK.bmp", barImages, 2, 1, 2, 500, 30},
                  {named ? name : nullptr, &nameImage}});

  // The background is already in motion when the first frame is shown.
  for (int i = 0; i < kPreRollFrames; ++i) background->drawFrame(0);
  if (ProcessWindowMessages() != 0) return false;

  const int bannerX =
      currentStage >= 1 && currentStage <= 6 ? kBannerX[currentStage - 1] : kBannerX[0];
  // countdown equals 4750 - 25k and reaches -250 after 200 frames. bossBar gains 2 a frame, so it
  // is 400 by then, the full length of the boss bar.
  int32_t k = 0, brightness = 0, bossBar = 0, countdown = 4750;
  // The two bars slide in, from the left at -500 and from the right at 640, by 15 pixels a frame.
  int32_t barA = -500, barB = 640;
  while (IsKeyDown(Key::Esc) == 0 && quitRequested == 0) {
    // This is the only place the intro sets kStagePlaying. It runs at the top of the 201st pass,
    // so 200 frames are shown.
    if (countdown == -250) {
      *playState = kStagePlaying;
      ReleaseGraph(vsImage);
      ReleaseGraph(nameImage);
      ReleaseGraph(barImages[0]);
      ReleaseGraph(barImages[1]);
      return true;
    }
    ClearScreen();
    SetDrawBrightness(255, 255, 255);

    // The live scene: the ship can move but not fire; the boss neither moves nor attacks.
    background->drawFrame(0);
    boss->draw();
    updateEnemyShots();
    // Each movement routine also draws the ship.
    if (shipMoveRoutine != nullptr) shipMoveRoutine();
    drawPlayerHud();

    drawSubWeaponGauge(0, fullCooldown, *shimmer);
    drawTensionMeter(meterImage, needleImage);
    drawHudCornerLines();
    drawNumber(0, 1, 608, 447, 11);
    SetBlendMode(0, 0);
    advanceShimmer(shimmer);
    drawBossBar(bossBar, 0.0, *shimmer);
    drawBossNamePlate(bossNameImages, 1);

    // The banner is drawn in a brightness that rises from black.
    brightness += 2;
    if (brightness > 255) brightness = 255;
    SetDrawBrightness(brightness, brightness, brightness);

    if (barA < 0) barA += 15;
    // From k = 176 (countdown below 375) the bars leave. Once barA is back below 0 its slide-in
    // step also applies, so both move outward by a net 20 pixels a frame.
    if (countdown < 375) barA -= 35;
    if (barB > 140) barB -= 15;
    if (countdown < 375) barB += 35;
    SetBlendMode(1, 100);
    DrawGraphAt(barA, 200, barImages[0], 1);
    DrawGraphAt(barB, 230, barImages[1], 1);
    SetBlendMode(0, 0);

    double scale = 1.0;
    int32_t weight = 255;
    stageIntroBanner(k, &scale, &weight);
    SetBlendMode(1, weight);
    DrawGraphRotated(bannerX, 220, scale, 0.0, vsImage, 1, 0);
    SetBlendMode(0, 0);
    SetBlendMode(1, weight);
    DrawGraphRotated(350, 220, scale, 0.0, nameImage, 1, 0);
    SetBlendMode(0, 0);

    // The counters advance after the wait, so frame k draws with the values of k.
    limiter.waitFrame();
    ++k;
    bossBar += 2;
    countdown -= 25;
    PresentBackBuffer();
    if (ProcessWindowMessages() != 0) return false;
  }
  return false;
}
