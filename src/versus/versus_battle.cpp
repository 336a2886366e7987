// The versus battle scene.
#include "versus/versus_battle.h"

#include <algorithm>
#include <cmath>

#include "shell/pack_images.h"
#include "stage/effects.h"
#include "stage/hud.h"
#include "stage/stage_scene.h"
#include "stage/stage_state.h"

namespace {

// Inputs of a human side beyond movement: fire, guard, special and the
// next-sub-weapon button.
struct ActionInputs {
  // Each flag is true while its key or button is held this frame.
  bool fire, guard, special, nextWeapon;
};

// Player 1 plays from the keyboard only: comma fires, M guards, N fires the special and period
// steps to the next sub-weapon.
ActionInputs readPlayer1Actions() {
  return {isVersusP1InputDown(Key::Comma) != 0, isVersusP1InputDown(Key::M) != 0,
          isVersusP1InputDown(Key::N) != 0, isVersusP1InputDown(Key::Period) != 0};
}

// Player 2 reads control 2, pairing each action with one of the pad masks 8 to 11 and a key: C
// fires, X guards, Z fires the special and V steps the sub-weapon.
ActionInputs readPlayer2Actions() {
  return {isControlDown(2, padButtonMasks[8], Key::C) != 0,
          isControlDown(2, padButtonMasks[9], Key::X) != 0,
          isControlDown(2, padButtonMasks[10], Key::Z) != 0,
          isControlDown(2, padButtonMasks[11], Key::V) != 0};
}

// An index outside 0..count-1 gives the handle -1 instead of a read past the end of the cell
// array.
GraphHandle cellOrNone(const GraphHandle* cells, int count, int index) {
  return (index >= 0 && index < count) ? cells[index] : -1;
}

}  // namespace

// Integer division: a volume of 255 gives 255 / 31 = 8, then 8 / 5 = 1. Any volume below 155 gives
// 0.
int32_t versusBattleFadeStep(int32_t musicVolume) { return musicVolume / 31 / 5; }

VersusBattle::VersusBattle(bool player1IsComputer, bool player2IsComputer)
    : Scene(SceneRelease::kImagesAndSounds) {
  // The shared stage state is reset first, because the battle reuses the stage's hit images and
  // effect routines.
  resetStageState();

  musicVolume = libraryMusicVolume(bgmVolume);
  // The step depends on the volume, so the volume must be set first.
  fadeStep = versusBattleFadeStep(musicVolume);
  // Phase 0 shows the ready banner and phase 1 is the fight. Phases 2 and 3 are the decided
  // battle: in phase 3 side 1 lost, in phase 2 side 2 lost.
  versusPhase = 0;

  // The VSWIN2 cells are stored right after the eight VSWIN cells, so winCells holds both sheets
  // in order.
  loadPackImages({
      {"PS_SHOT2.bmp", &bulletImages[VersusBulletImage::Shot1]},
      {"PS_SHOT3.bmp", &bulletImages[VersusBulletImage::Shot2]},
      {"PS_MISSILE1.bmp", &bulletImages[VersusBulletImage::Missile1]},
      {"PS_MISSILE2.bmp", &bulletImages[VersusBulletImage::Missile2]},
      {"SHIELD.bmp", &shieldImage},
      {"VS_BACK.bmp", &backImage},
      {"QAV3.bmp", shipCells[0], 2, 2, 1, 34, 45},
      {"QAV4.bmp", shipCells[1], 2, 2, 1, 34, 45},
      {"VS_SHOT2.bmp", trailCells, 2, 2, 1, 20, 40},
      {"ES_FIRE.bmp", &fireCell, 1, 1, 1, 50, 50},
      {"VSPLNAME.bmp", nameCells, 2, 1, 2, 80, 25},
      {"VSSNAME.bmp", subWeaponNameCells, 4, 1, 4, 133, 20},
      {"VSSTATE.bmp", stateLabelCells, 4, 1, 4, 29, 20},
      {"VSBREAK.bmp", breakCells, 2, 1, 2, 49, 15},
      {"VSREADY.bmp", readyCells, 10, 10, 1, 78, 84},
      {"VSWIN.bmp", winCells, 8, 8, 1, 85, 85},
      {"VSWIN2.bmp", winCells + 8, 3, 3, 1, 114, 85},
      {"HIT_WAVE.bmp", hitWaveImages, 2, 2, 1, 80, 80},
      {"HITSRASH.bmp", hitSlashImages, 5, 5, 1, 30, 396},
      {"HITSPARK.bmp", hitSparkImages, 4, 1, 4, 100, 7},
  });
  // These copies must follow the load, so that the bullet routine finds the trail and fire cells
  // in the same table as the shots and missiles.
  bulletImages[VersusBulletImage::Trail1] = trailCells[0];
  bulletImages[VersusBulletImage::Trail2] = trailCells[1];
  bulletImages[VersusBulletImage::Fire] = fireCell;
  backdrop.load();

  // The battle itself plays only the hit and guard sounds.
  loadPlaySounds();

  player1 = makeVersusPlayer(1, player1IsComputer);
  player2 = makeVersusPlayer(2, player2IsComputer);
  // This is the highest sub-weapon index. It matches the four cells of subWeaponNameCells.
  versusMaxSubWeapon = 3;

  playMusicEntry(versusMusicEntry());
}

// Nothing is released: the versus menu releases everything when it opens.
VersusBattle::~VersusBattle() {
  // The scene returns to the versus menu, and brightness is reset to full because the end sequence
  // dims it.
  currentScene = SceneNumber::VersusMenu;
  StopMusicPlayback();
  SetDrawBrightness(255, 255, 255);
}

FrameEnd VersusBattle::frame() {
  const int b = brightness;
  ClearScreen();
  // The brightness is set before anything is drawn, so the fade-out dims the whole frame.
  SetDrawBrightness(b, b, b);
  DrawGraphAt(0, 0, backImage, 0);
  backdrop.drawFrame(b);

  // The loser of a decided battle is frozen.
  if (versusPhase != 3) updateShip(1);
  if (versusPhase != 2) updateShip(2);

  // Blink runs 0 to 5, so blink / 3 switches the break mark between its two cells every three
  // frames.
  blink = static_cast<uint8_t>(blink + 1);
  if (blink >= 6) blink = 0;
  // The counter counts 5 down to 0 and then wraps. It is shared with the shield routines through a
  // pointer.
  shieldTick = shieldTick == 0 ? 5 : static_cast<uint8_t>(shieldTick - 1);
  advanceShimmer(&shimmer);
  // A raised attack power decays 0.01 per frame: 1.5 takes 50 frames to return to 1.0.
  if (player1.attackPower > 1.0) player1.attackPower -= 0.01;
  if (player2.attackPower > 1.0) player2.attackPower -= 0.01;

  drawShips();
  updateVersusBullets(bullets, bulletImages, &player1, &player2);
  drawVersusShields(shields, shieldImage, &player1, &player2);
  updateEffects();
  drawStatus();

  // The phase overlay is drawn after everything else, so it stays on top.
  switch (versusPhase) {
    case 0: drawVersusReady(&bannerCounter, readyCells); break;
    case 1: break;
    default: runEndSequence(); break;
  }
  return FrameEnd::kNext;
}

// Each update runs in this order: input or the computer player, then the cooldowns, then the new
// aim, then the gauge refills.
void VersusBattle::updateShip(int side) {
  VersusPlayer& ship = side == 1 ? player1 : player2;
  const VersusPlayer& opponent = side == 1 ? player2 : player1;

  // Side offset of the twin shots, perpendicular to the aim at the start of
  // the update.
  const double aimRad = ship.aim * kDegToRad;
  // With aim 0 (straight up), dx is 10 and dy is 0, so the twin shots leave at x plus and minus
  // 10, one on each side of the nose.
  const int dx = static_cast<int>(10.0 * std::cos(aimRad));
  const int dy = static_cast<int>(10.0 * std::sin(aimRad));

  if (ship.isComputer != 0) {
    // The computer player receives the same offsets, the bullet and shield pools and the shared
    // shield counter.
    runVersusComputerPlayer(dx, dy, &ship, bullets, shields, &shieldTick, side);
  } else {
    if (side == 1) {
      moveVersusPlayer1(&ship);
    } else {
      moveVersusPlayer2(&ship);
    }
    const ActionInputs in = side == 1 ? readPlayer1Actions() : readPlayer2Actions();
    if (versusPhase == 1) {
      // The cooldown of 3 is lowered below in this same update, so a held fire button shoots every
      // third frame. Each volley takes 5 from the shot gauge.
      if (in.fire && ship.fireCooldown == 0 && ship.shotExhausted == 0 && !in.guard) {
        spawnVersusBullet(ship.x + dx, ship.y + dy, bullets, ship.aim, side, 1, 10);
        spawnVersusBullet(ship.x - dx, ship.y - dy, bullets, ship.aim, side, 1, 10);
        ship.shotGauge -= 5.0f;
        ship.fireCooldown = 3;
      }
      if (in.guard && ship.guardExhausted == 0) {
        ship.guarding = 1;
        // Guard is paid every frame it is held: 2 from the guard gauge, against a refill of 0.5.
        addVersusShield(shields, side, &shieldTick);
        ship.guardGauge -= 2.0f;
      } else {
        ship.guarding = 0;
      }
      // Holding guard does not block the special; holding fire does.
      if (in.special && ship.fireCooldown == 0 && !in.fire && ship.specialExhausted == 0) {
        fireVersusSpecial(&ship, bullets, dx, dy, side);
      }
    }
    // The latch makes one press advance exactly one step. It is cleared only once the button is
    // released, and it works in every phase.
    uint8_t& latch = nextWeaponLatch[side - 1];
    if (latch == 0 && in.nextWeapon) {
      // With a maximum of 3, the sequence runs 0, 1, 2, 3, 0.
      ship.subWeapon = ship.subWeapon >= versusMaxSubWeapon
                           ? 0
                           : static_cast<uint8_t>(ship.subWeapon + 1);
      latch = 1;
    }
    if (!in.nextWeapon) latch = 0;
  }

  if (ship.fireCooldown > 0) ship.fireCooldown -= 1;
  if (ship.hitCooldown > 0) ship.hitCooldown -= 1;
  // The aim follows the opponent: 0 straight up, growing clockwise. The aim
  // keys only turn what was fired before this.
  ship.aim = static_cast<int32_t>(
      std::atan2(static_cast<double>(opponent.x - ship.x), static_cast<double>(ship.y - opponent.y)) *
      kRadToDeg);
  refillVersusGauge(&ship.shotGauge, &ship.shotExhausted, 0.5f);
  refillVersusGauge(&ship.guardGauge, &ship.guardExhausted, 0.5f);
  refillVersusGauge(&ship.specialGauge, &ship.specialExhausted, 0.5f);
}

void VersusBattle::drawShips() {
  VersusPlayer* ships[2] = {&player1, &player2};
  for (int s = 0; s < 2; ++s) {
    VersusPlayer& ship = *ships[s];
    const double angle = ship.aim * kDegToRad;
    // The flash overlay's weight is hitFlash times 65, capped at 255: a flash of 4 draws at 255, a
    // flash of 1 at 65. The overlay then counts down one per frame.
    DrawGraphRotated(ship.x, ship.y, 1.0, angle, shipCells[s][0], 1, 0);
    if (ship.hitFlash > 0) {
      SetBlendMode(2, std::min(255, ship.hitFlash * 65));
      DrawGraphRotated(ship.x, ship.y, 1.0, angle, shipCells[s][1], 1, 0);
      SetBlendMode(0, 0);
      ship.hitFlash -= 1;
    }
  }
}

void VersusBattle::drawStatus() {
  SetBlendMode(1, 150);
  // The gauges take the colour of the last life line drawn this frame; a
  // bright band moves along the life bars.
  int green = 0;
  // The bar's length in lines is the life, truncated.
  const int life1 = static_cast<int>(player1.life);
  drawSlantedLines(0, life1, 100, 445, 107, 452, [&](int32_t k) {
    green = shimmerLevel(shimmer, k);
    return ScreenColorFromRgb(50, green, 220);
  });
  drawVersusGauge(player1.shotGauge, green, 110, 465, 1);
  drawVersusGauge(player1.guardGauge, green, 214, 465, 1);
  drawVersusGauge(player1.specialGauge, green, 319, 465, 1);
  // Player 2's bar keeps its right end and shrinks toward it.
  const int life2 = static_cast<int>(player2.life);
  // The start x is 533 minus the life, so the right end stays fixed. Shimmer is read as life2 - k,
  // which mirrors the bright band.
  drawSlantedLines(0, life2, 533 - life2, 23, 540 - life2, 30, [&](int32_t k) {
    green = shimmerLevel(shimmer, life2 - k);
    return ScreenColorFromRgb(50, green, 220);
  });
  drawVersusGauge(player2.shotGauge, green, 530, 5, -1);
  drawVersusGauge(player2.guardGauge, green, 426, 5, -1);
  drawVersusGauge(player2.specialGauge, green, 322, 5, -1);
  SetBlendMode(0, 0);

  // The same flashing mark is shared by every exhausted gauge.
  const GraphHandle mark = breakCells[blink / 3];
  if (player1.shotExhausted) DrawGraphAt(140, 460, mark, 1);
  if (player1.guardExhausted) DrawGraphAt(244, 460, mark, 1);
  if (player1.specialExhausted) DrawGraphAt(348, 460, mark, 1);
  if (player2.shotExhausted) DrawGraphAt(452, 0, mark, 1);
  if (player2.guardExhausted) DrawGraphAt(347, 0, mark, 1);
  if (player2.specialExhausted) DrawGraphAt(242, 0, mark, 1);

  DrawGraphAt(10, 435, nameCells[0], 1);
  DrawGraphAt(550, 15, nameCells[1], 1);

  // Two white wedges frame the status corners.
  SetBlendMode(1, 50);
  const unsigned int white = ScreenColorFromRgb(255, 255, 255);
  // Here t runs from 6.5 down to 1.0, so w runs from 42 down to 1. The lower wedge's lines end at
  // x 462 up to 421 going down; the upper wedge's lines end at x 178 up to 219 going up.
  for (int i = 0; i < 12; ++i) {
    const double t = (13 - i) * 0.5;
    const int w = static_cast<int>(t * t);
    DrawLineSegment(640, 448 + 2 * i, 420 + w, 448 + 2 * i, white);
    DrawLineSegment(0, 29 - 2 * i, 220 - w, 29 - 2 * i, white);
  }
  SetBlendMode(0, 0);

  DrawGraphAt(490, 452, cellOrNone(subWeaponNameCells, 4, player1.subWeapon), 1);
  DrawGraphAt(30, 10, cellOrNone(subWeaponNameCells, 4, player2.subWeapon), 1);

  DrawGraphAt(109, 440, stateLabelCells[3], 1);
  DrawGraphAt(505, 23, stateLabelCells[3], 1);
  DrawGraphAt(100, 460, stateLabelCells[0], 1);
  DrawGraphAt(204, 460, stateLabelCells[1], 1);
  DrawGraphAt(309, 460, stateLabelCells[2], 1);
  DrawGraphAt(512, 5, stateLabelCells[0], 1);
  DrawGraphAt(407, 5, stateLabelCells[1], 1);
  DrawGraphAt(302, 5, stateLabelCells[2], 1);
}

void VersusBattle::runEndSequence() {
  // Every tenth banner frame, eight bullets burst from the loser, two from each quarter of the
  // circle with random turns.
  if (bannerCounter % 10 == 0) {
    // Fireworks on the loser; they never hurt outside the fight.
    const int loserSide = versusPhase == 3 ? 1 : 2;
    const VersusPlayer& loser = loserSide == 1 ? player1 : player2;
    const int x = loser.x - 25, y = loser.y - 25;
    for (int q = 0; q < 360; q += 90) {
      spawnVersusBullet(x, y, bullets, q + GetRandom(90), loserSide, 12, 2);
      spawnVersusBullet(x, y, bullets, q + 90 + GetRandom(90), loserSide, 12, 1);
    }
  }
  drawVersusWinBanner(&bannerCounter, winCells);
  // After 280 banner frames, the screen darkens by 4 and the music by the fade step each frame.
  // The scene ends once brightness drops below 0.
  if (bannerCounter >= 280) {
    brightness -= 4;
    musicVolume -= fadeStep;
    SetMusicVolume(musicVolume);
    if (brightness < 0) done = true;
  }
}

void versusBattleScene(bool player1IsComputer, bool player2IsComputer) {
  // The battle lives only for these frames, and its destructor returns to the menu.
  VersusBattle battle(player1IsComputer, player2IsComputer);
  runSceneFrames(battle);
}
