// One run of the stage scene, in the shape of every scene (shell/scene.h), so
// that the scene function, the tests and the frame benchmark drive the same
// code: construction does the set-up up to the music, runIntro the
// introduction, frame one pass of the frame loop.
#pragma once

#include <cstdint>

#include "shell/scene.h"
#include "stage/hud.h"
#include "stage/stage_display.h"
#include "stage/stage_state.h"

class Background;
class Boss;
class SubWeapon;

// Loads the play sounds, lines 4 to 9 of the sound list (shot, hit, damage,
// guard, ship explosion, boss explosion); the versus battle loads the same.
void loadPlaySounds();

class StageRun : public Scene {
 public:
  StageRun();  // releases, resets, creates and loads everything, starts the music
  ~StageRun();  // stops the music and deletes the boss, sub-weapon and background

  // Runs the introduction; false when it was cut short (play state still 3).
  bool runIntro();
  // One frame up to (not including) the wait and the present: the play state's
  // work, the combo step, the meters, the effects, the display and the end
  // sequences. The frame that ends the stage (currentScene is set) is cut:
  // it is kept for the stage result, not presented.
  FrameEnd frame();

 private:
  // Runs first of all after the release: the reset comes before anything is made.
  struct Prelude {
    Prelude();
  } prelude_;

 public:
  int8_t playState = kStageIntroduction;
  int32_t fade = 0;
  StageDisplay display;
  int32_t ringCounter = 0;
  int32_t cooldown = 0;
  int32_t fullCooldown = 0;
  QueuedBonusMessages messages;
  Background* background = nullptr;
  Boss* boss = nullptr;
  SubWeapon* subWeapon = nullptr;
  void (*fireMainShot)() = nullptr;

 private:
  void playFrame();
  bool shipDestroyedSequence();
  bool bossDestroyedSequence();
};
