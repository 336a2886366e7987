// One versus battle: two ships, each steered by a person or the computer,
// from the READY count-down through the fight to the winner banner and the
// fade back to the versus menu.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "versus/versus_bullets.h"
#include "versus/versus_menu.h"
#include "versus/versus_ship.h"

// The battle's state for one visit of the scene, in the shape of every scene
// (shell/scene.h): the constructor does the whole set-up (release, reset,
// images, sounds, music), frame() draws and updates one frame, and the
// destructor the leaving (the versus menu next, the music stopped). The end
// flag is set once the end sequence has faded out completely.
class VersusBattle : public Scene {
 public:
  VersusBattle(bool player1IsComputer, bool player2IsComputer);
  ~VersusBattle();

  // One frame: backdrop, both ships, bullets, sparks, effects, status display
  // and the phase (count-down, nothing, or the end sequence).
  FrameEnd frame();

  // One ship's update (side 1 or 2) against the other ship.
  void updateShip(int side);
  void drawShips();
  void drawStatus();
  void runEndSequence();

  VersusPlayer player1;
  VersusPlayer player2;
  VersusBullet bullets[kVersusBulletCount] = {};
  VersusShield shields[kVersusShieldCount] = {};
  VersusTunnelBackdrop backdrop;

  int32_t brightness = 255;
  int32_t musicVolume = 0;
  int32_t fadeStep = 0;
  int32_t bannerCounter = 0;
  int32_t shimmer = 0;
  uint8_t blink = 0;
  uint8_t shieldTick = 0;
  uint8_t nextWeaponLatch[2] = {};

  // Images.
  GraphHandle bulletImages[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  GraphHandle shieldImage = -1;
  GraphHandle backImage = -1;
  GraphHandle shipCells[2][2] = {{-1, -1}, {-1, -1}};  // per side: ship, hit flash
  GraphHandle trailCells[2] = {-1, -1};
  GraphHandle fireCell = -1;
  GraphHandle nameCells[2] = {-1, -1};
  GraphHandle subWeaponNameCells[4] = {-1, -1, -1, -1};
  GraphHandle stateLabelCells[4] = {-1, -1, -1, -1};
  GraphHandle breakCells[2] = {-1, -1};
  GraphHandle readyCells[10] = {};
  GraphHandle winCells[11] = {};  // "VSWIN.bmp" cells 0..7, then "VSWIN2.bmp" 0..2
};

// The battle's fade step per frame for a music volume (0..255).
int32_t versusBattleFadeStep(int32_t musicVolume);
