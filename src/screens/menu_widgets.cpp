// Menu widgets: key repeat, gliding cursor, help strip and menu backdrops.
#include "screens/menu_widgets.h"

#include <cmath>

#include "shell/pack_images.h"
#include "shell/shell.h"
#include "shell/trunc_int.h"

namespace {

// Key numbers of the four directions (in Direction order) and the three buttons.
constexpr int kDirectionKeys[4] = {Key::Up, Key::Down, Key::Right, Key::Left};
// Indexed by MenuInput::Button and buttonLatch, so the order C, X, Z must match that enum.
constexpr int kButtonKeys[3] = {Key::C, Key::X, Key::Z};

}  // namespace

// ---- MenuInput ----------------------------------------------------------------

MenuInput::MenuInput() {
  // Directions start idle with no wait, so a direction already held when the screen opens reports
  // on its first query; only the buttons start latched.
  for (int d = 0; d < 4; ++d) {
    directionState[d] = 0;
    directionTimer[d] = 0;
  }
  // Latches start set: a button held while the screen opens counts only after
  // it has been released.
  for (bool& latch : buttonLatch) latch = true;
}

void MenuInput::update() {
  for (int d = 0; d < 4; ++d) {
    // Promotes a first press to repeating on the frame its 15-frame wait ends. Held Down: reported
    // at frame 0 (timer 15), here at timer 1 it becomes state 2, the timer reaches 0, and each
    // later report sets only 3.
    if (directionState[d] == 1 && directionTimer[d] == 1) directionState[d] = 2;
    if (directionTimer[d] > 0) --directionTimer[d];
  }
  // Letting a direction go clears its state and wait, so the next press reports at once and waits
  // the full 15 frames again.
  for (int d = 0; d < 4; ++d) {
    if (!isInputDown(kDirectionKeys[d])) {
      directionState[d] = 0;
      directionTimer[d] = 0;
    }
  }
  for (int b = 0; b < 3; ++b) {
    // A latch clears only in a frame where its key is up; buttonPressed sets it, so a held button
    // reports once.
    if (!isInputDown(kButtonKeys[b])) buttonLatch[b] = false;
  }
}

bool MenuInput::directionPressed(int direction) {
  if (!isInputDown(kDirectionKeys[direction]) || directionTimer[direction] != 0) return false;
  // Up/Down and Right/Left are neighbours in the key table.
  if (isInputDown(kDirectionKeys[direction ^ 1])) {
    // Both opposite keys held: this direction reports nothing and goes back to idle, so releasing
    // the other key gives a fresh first report.
    directionState[direction] = 0;
    directionTimer[direction] = 0;
    return false;
  }
  if (directionState[direction] == 0) directionState[direction] = 1;
  // Needs update once per frame to count the wait down; without it a direction would report only
  // once.
  directionTimer[direction] = directionState[direction] == 2 ? 3 : 15;
  return true;
}

bool MenuInput::buttonPressed(int button) {
  if (!isInputDown(kButtonKeys[button]) || buttonLatch[button]) return false;
  buttonLatch[button] = true;
  return true;
}

bool MenuInput::upPressed() { return directionPressed(kUp); }
bool MenuInput::downPressed() { return directionPressed(kDown); }
bool MenuInput::rightPressed() { return directionPressed(kRight); }
bool MenuInput::leftPressed() { return directionPressed(kLeft); }
bool MenuInput::cPressed() { return buttonPressed(kC); }
bool MenuInput::xPressed() { return buttonPressed(kX); }
bool MenuInput::zPressed() { return buttonPressed(kZ); }

// ---- MenuCursor ---------------------------------------------------------------

MenuCursor::MenuCursor(int x0, int y0)
    : x(x0), y(y0), targetX(x0), targetY(y0), trailUsed{}, trailX{}, trailY{}, trailAlpha{} {
  // There is no destructor: the picture stays loaded until release is called.
  loadPackImages({{"CURSOR.bmp", &cursorImage}});
}

void MenuCursor::setTarget(int tx, int ty) {
  targetX = tx;
  targetY = ty;
}

void MenuCursor::update() {
  // Within one pixel on both axes the cursor stops and adds no trail point, so the old trail still
  // fades out while it rests.
  const bool arrived = targetX - 1.0 < x && x < targetX + 1.0 && targetY - 1.0 < y &&
                       y < targetY + 1.0;
  if (!arrived) {
    // A third of the remaining distance: from x 0 to target 30 it reads 10, 16.7, 21.1 and so on,
    // and after 9 steps it is within one pixel.
    x += (targetX - x) * 0.3333333333333333;
    y += (targetY - y) * 0.3333333333333333;
    addTrailPoint(truncInt(x), truncInt(y));
  }
  // The trail is drawn before the cursor so the cursor sits on top. A point starting at 120 is
  // drawn 16 times, at weights 60 down to 0, then frees its slot.
  for (int i = 0; i < 20; ++i) {
    if (!trailUsed[i]) continue;
    SetBlendMode(1, trailAlpha[i] / 2);
    DrawGraphAt(trailX[i], trailY[i], cursorImage, 0);
    trailAlpha[i] -= 8;
    if (trailAlpha[i] < 0) trailUsed[i] = false;
  }
  SetBlendMode(0, 0);
  DrawGraphAt(truncInt(x), truncInt(y), cursorImage, 0);
}

void MenuCursor::addTrailPoint(int px, int py) {
  // Takes the highest free slot; with all 20 in use the point is dropped.
  for (int i = 19; i >= 0; --i) {
    if (trailUsed[i]) continue;
    trailUsed[i] = true;
    trailX[i] = px;
    trailY[i] = py;
    trailAlpha[i] = 120;
    return;
  }
}

void MenuCursor::release() {
  ReleaseGraph(cursorImage);
  cursorImage = 0;
}

// ---- HelpBar ------------------------------------------------------------------

HelpBar::HelpBar() {
  loadPackImages({{"HELP_BACK.bmp", &backImage}, {"HELP.bmp", &capImage}});
}

HelpBar::~HelpBar() {
  ReleaseGraph(messageImage);
  ReleaseGraph(backImage);
  ReleaseGraph(capImage);
}

void HelpBar::setMessage(GraphHandle image) {
  // Returning early lets a screen call this every frame without restarting the fade-in.
  if (image == messageImage) return;
  messageImage = image;
  int width = 0, height = 0;
  // A size the library cannot report counts as narrow: no scrolling.
  if (GetGraphDimensions(image, &width, &height) != 0) width = 0;
  // A 700-pixel message gets scrollWidth 720; narrower ones stay still at x 20.
  scrollWidth = width >= 640 ? width + 20 : 0;
  appearTimer = 60;
  scrollOffset = 0;
}

void HelpBar::draw(int alpha) {
  SetBlendMode(1, alpha);
  for (int tx = 0; tx <= 600; tx += 40) DrawGraphAt(tx, 455, backImage, 0);
  DrawGraphAt(0, 445, capImage, 0);
  if (messageImage == 0) return;

  if (appearTimer > 50) {
    // Ten frames of fade-in: weight 0 at timer 60 up to 225 at 51, while the message slides left
    // from x 30 to x 21.
    SetBlendMode(1, (60 - appearTimer) * 25);
    DrawGraphAt(appearTimer - scrollOffset - 30, 455, messageImage, 0);
  } else {
    SetBlendMode(2, 255);
    DrawGraphAt(20 - scrollOffset, 455, messageImage, 0);
  }
  // For a 700-pixel message the second copy starts at x 990, 270 pixels after the first one ends.
  if (scrollWidth > 0) DrawGraphAt(scrollWidth - scrollOffset + 270, 455, messageImage, 0);
  SetBlendMode(0, 0);

  // Scrolling starts only once the 60-frame appear timer has run out.
  if (appearTimer > 0) {
    --appearTimer;
  } else if (scrollWidth > 0) {
    // Stepping back by the width plus the gap puts the first copy where the
    // second one was, so the loop shows no jump.
    if (scrollOffset < scrollWidth) scrollOffset += 2;
    else scrollOffset = scrollOffset - scrollWidth - 250;
  }
}

// ---- MenuBackdrop -------------------------------------------------------------

void MenuBackdrop::load() {
  loadPackImages({{"C_BACK.bmp", &frameImage}, {"C_BACK2.bmp", &sheetImage}});
  // Resets the sheets to the field defaults, so loading again restarts the drift.
  sheetX1 = -330;
  sheetX2 = 800;
}

void MenuBackdrop::drawFrame(int32_t) {
  // The first sheet uses whatever blend the caller left in force.
  DrawGraphAt(sheetX1, 0, sheetImage, 0);
  sheetX1 += 5;
  // The first sheet drifts right 5 pixels a frame and comes back a random distance left of -330.
  if (sheetX1 > 800) sheetX1 = -330 - GetRandom(50);

  SetBlendMode(2, 150);
  DrawGraphAt(sheetX2, 0, sheetImage, 0);
  SetBlendMode(0, 0);
  sheetX2 -= 2;
  if (sheetX2 < -400) sheetX2 = 650 + GetRandom(100);

  // The frame picture goes last, over both sheets.
  DrawGraphAt(0, 0, frameImage, 0);
}

void drawMenuTop(MenuBackdrop& backdrop, GraphHandle ornament) {
  backdrop.drawFrame(0);
  SetBlendMode(1, 200);
  DrawGraphAt(236, 5, ornament, 0);
  SetBlendMode(0, 0);
}

bool fadeInStep(int* level) {
  *level += 8;
  // From 0 the level runs 8, 16, ... 248, 256; that 32nd call holds it at 255 and returns true.
  if (*level <= 255) return false;
  *level = 255;
  return true;
}

// ---- TunnelBackdrop -----------------------------------------------------------

void TunnelBackdrop::load() {
  loadPackImages({{"MAINMENURIGHT.bmp", cellImages, 4, 4, 1, 40, 96}});
  // All particles start free, so a reloaded tunnel starts empty.
  for (TunnelParticle& p : particles) p = TunnelParticle{};
}

void spawnTunnelParticle(TunnelParticle (&particles)[100]) {
  for (TunnelParticle& p : particles) {
    if (p.cell != 0) continue;
    // The screen corners lie 400 pixels from the centre, so a new particle starts on or beyond
    // them.
    const int32_t r = 400 + GetRandom(100);
    const int32_t a = GetRandom(360);
    const int32_t cell = 1 + GetRandom(3);
    const double rad = a * kPi / 180.0;
    p.x = static_cast<float>(r * std::cos(rad) + 320.0);
    p.y = static_cast<float>(r * std::sin(rad) + 240.0);
    const double dx = 320.0 - p.x;
    const double dy = 240.0 - p.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    if (dist > 0.0) {
      // Each particle starts at 30 pixels a frame straight at the centre.
      p.vx = static_cast<float>(dx / dist * 30.0);
      p.vy = static_cast<float>(dy / dist * 30.0);
    }
    // Turns the cell so that its top points along the motion.
    p.angle = static_cast<float>(std::atan2(static_cast<double>(p.vx), -static_cast<double>(p.vy)));
    p.cell = cell;
    // One spawn per frame at most; with all 100 slots in use none starts.
    break;
  }
}

bool moveTunnelParticle(TunnelParticle& p, double* scale, int32_t* dim) {
  p.x += p.vx;
  p.y += p.vy;
  // The speed falls by 16/17 each frame, so every particle reaches the centre.
  p.vx *= 0.9411765f;
  p.vy *= 0.9411765f;
  // The 16/17 decay lets a particle travel at most 30 × 17 = 510 pixels, just past the 500-pixel
  // farthest start; this 20-pixel square around the centre frees it.
  if (310.0f < p.x && p.x < 330.0f && 230.0f < p.y && p.y < 250.0f) {
    p.cell = 0;
    return false;
  }
  const double dx = static_cast<double>(p.x) - 320.0;
  const double dy = static_cast<double>(p.y) - 240.0;
  *scale = std::sqrt(dx * dx + dy * dy) * 0.004166667;
  *dim = truncInt((1.0 - *scale) * 255.0);
  if (*dim < 0) *dim = 0;
  return true;
}

void TunnelBackdrop::drawFrame(int32_t level) {
  const int32_t L = level & 0xFF;

  stepTunnel(particles, [&](const TunnelParticle& p, double scale, int32_t dim) {
    // Nearer particles are drawn darker; the screen level is put back after each one.
    SetDrawBrightness(L - dim, L - dim, L - dim);
    const GraphHandle image = (p.cell >= 1 && p.cell <= 4) ? cellImages[p.cell - 1] : -1;
    DrawGraphRotated(truncInt(p.x), truncInt(p.y), scale, p.angle, image, 0, 0);
    SetDrawBrightness(L, L, L);
  });
}
