// The ship settings screen (scene 15): before a course the player picks the
// movement style, the frame and the plug-in, with a preview of hit points,
// energy, attack and defence. Start goes on to the stage, cancel back to the
// title.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "shell/scene.h"
#include "shell/shell.h"

// Preview adds of one style or frame, in units of 10 (hit points, energy) and
// tenths of the factor (attack, defence).
struct ShipChoiceAdds {
  int8_t hp, energy, attack, defence;
};
extern const ShipChoiceAdds kStyleAdds[3];
extern const ShipChoiceAdds kFrameAdds[8];

// Setting phases and list modes of the screen.
constexpr int8_t kSettingsFadingIn = 0;
constexpr int8_t kSettingsTakingInput = 1;
constexpr int8_t kSettingsLeavingForStage = 2;
constexpr int8_t kSettingsLeavingForTitle = 3;
constexpr int8_t kSettingsMainColumn = 0;
constexpr int8_t kSettingsStyleList = 1;
constexpr int8_t kSettingsFrameList = 2;
constexpr int8_t kSettingsPluginList = 3;

// The button that, pressed three times on the start row, selects the second
// ship for the next course.
constexpr int kSecondShipKey = Key::V;

// One visit of the screen, in the shape of every scene (shell/scene.h); the
// tests drive its frames directly. Nothing is released when it opens: the
// menu sounds are loaded on top of what the previous screen left.
class ShipSettingsScreen : public Scene {
 public:
  ShipSettingsScreen();
  ~ShipSettingsScreen();

  // The last frame is the one that ends the leaving fade (currentScene is
  // then set); it is still presented.
  FrameEnd frame();

  MenuCursor cursor{28, 126};
  HelpBar help;
  MenuInput input;
  MenuBackdrop backdrop;

  // Availability read when the screen opens.
  bool styleAvailable[3] = {};
  bool frameAvailable[8] = {};
  bool pluginAvailable[4] = {};

  int8_t settingsPhase = kSettingsFadingIn;
  int8_t settingsMode = kSettingsMainColumn;
  int8_t mainCursor = 0;
  int8_t listCursor = 0;
  int32_t fadeLevel = 0;
  uint8_t barAlpha = 0;
  int32_t ringAngle = 0;
  int32_t shimmerPos = 0;
  uint8_t secondShipCount = 0;
  bool secondShipLatch = true;  // a button held when the screen opens counts after release
  int8_t styleHpAdd = 0, styleEnergyAdd = 0;
  int8_t frameHpAdd = 0, frameEnergyAdd = 0;
  int8_t frameAttackAdd = 0, frameDefenceAdd = 0;
  int32_t chosenHp = 1000, chosenEnergy = 100;
  int32_t shownHp = 1000, shownEnergy = 100;
  uint8_t chosenAttack = 10, chosenDefence = 10;
  uint8_t shownAttack = 10, shownDefence = 10;
  int32_t musicLevel = 0;
  int32_t musicFadeStep = 0;

  // Pictures.
  GraphHandle ornamentImage = 0;
  GraphHandle barImage = 0;
  GraphHandle namePlateImages[6] = {};
  GraphHandle contentImages[5] = {};
  GraphHandle styleImages[3] = {};
  GraphHandle frameImages[9] = {};
  GraphHandle pluginImages[4] = {};
  GraphHandle helpImages[4] = {};
  GraphHandle stateImages[4] = {};
  // Menu sounds: cursor moved, decided, cancelled.
  SoundHandle sounds[3] = {};

 private:
  void takeInput();
  void decide();
  void cancel();
  void countSecondShipPress();
  void updatePreviewAdds();
  void draw();
  void drawLists();
  void drawMainColumn();
  void drawPreviewBars();
  void drawFactor(uint8_t* shown, uint8_t chosen, int8_t frameAdd, int y);
  void playSound(int which);
};
