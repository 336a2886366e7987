// The maker's logo: fades in, stands, fades out; C (or its pad button) held
// once the picture is fully bright cuts the standing time short.
#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"

namespace {

class LogoScreen : public Scene {
 public:
  // Paced by PresentBackBuffer alone.
  static constexpr bool kPaced = false;

  LogoScreen();
  ~LogoScreen();
  FrameEnd frame();

 private:
  int8_t logoPhase = 0;  // 0 fading in and standing, else fading out
  int32_t logoLevel = -10;
  GraphHandle logoImage = 0;
};

// The picture stays loaded: the title's wholesale release frees it.
LogoScreen::LogoScreen() : Scene(SceneRelease::kNothing) {
  loadPackImages({{"VARNEHOLD.bmp", &logoImage}});
}

// The title follows however the logo ends.
LogoScreen::~LogoScreen() {
  SetDrawBrightness(255, 255, 255);
  currentScene = SceneNumber::Title;
}

FrameEnd LogoScreen::frame() {
  ClearScreen();
  if (logoPhase == 0) {
    logoLevel += 2;
    if (logoLevel >= 700) logoPhase = 1;
    // A held button, not a press: C held since before the logo also skips.
    if (logoLevel > 255 && isInputDown(Key::C)) {
      ++logoPhase;
      logoLevel = 400;
    }
  } else {
    logoLevel -= 5;
    if (logoLevel < 0) return FrameEnd::kCut;  // the last frame is not drawn
  }
  SetDrawBrightness(logoLevel, logoLevel, logoLevel);
  DrawGraphAt(0, 0, logoImage, 0);
  return FrameEnd::kNext;
}

}  // namespace

void logoScene() {
  LogoScreen screen;
  runSceneFrames(screen);
}
