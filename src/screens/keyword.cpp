#include "screens/keyword.h"

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"

namespace {

constexpr int kFadeStep = 8;

struct KeywordLine {
  int x, y;
};
constexpr KeywordLine kLines[3] = {{310, 170}, {350, 240}, {60, 320}};

// Everything the course loaded goes when this screen opens; the course result
// stopped the music.
class KeywordScreen : public Scene {
 public:
  KeywordScreen();
  ~KeywordScreen();
  FrameEnd frame();

 private:
  int brightness = 0;
  bool leaving = false;
  GraphHandle picture = 0;
  GraphHandle lines[3] = {};
};

KeywordScreen::KeywordScreen() : Scene(SceneRelease::kImagesAndSounds) {
  // The picture ships beside the game, not in the archive. When it is missing
  // or unreadable its handle is -1 and the rest of the screen still works.
  picture = LoadGraphFile("QR.bmp");
  loadPackImages({{"GETKEYWORD.bmp", lines, 3, 1, 3, 520, 35}});
}

// The title follows however the screen ends.
KeywordScreen::~KeywordScreen() { currentScene = SceneNumber::Title; }

FrameEnd KeywordScreen::frame() {
  ClearScreen();
  if (!leaving) {
    if (brightness < 255) brightness += kFadeStep;
    // Accepted from the first frame on: C still held from the course result
    // starts the fade-out at once.
    if (isInputDown(Key::C)) leaving = true;
  } else {
    brightness -= kFadeStep;
    if (brightness < 0) done = true;
  }
  SetDrawBrightness(brightness, brightness, brightness);
  DrawGraphAt(kKeywordPictureX, kKeywordPictureY, picture, 0);
  for (int i = 0; i < 3; ++i) DrawGraphAt(kLines[i].x, kLines[i].y, lines[i], 0);
  SetDrawBrightness(255, 255, 255);
  return FrameEnd::kNext;
}

}  // namespace

void keywordScene() {
  KeywordScreen screen;
  runSceneFrames(screen);
}
