// Small building blocks of the menu screens: key repeat and press edges, the
// gliding cursor, the help strip, and the two menu backdrops. Each screen holds
// them for one visit and drives them once per frame; none allocates while
// running.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "stage/background.h"

// Direction repeat (first report, again after 15 frames, then every 3) and
// one report per press of C, X and Z. Keys go through isInputDown, so the
// joypad buttons mapped to them count as well.
class MenuInput {
 public:
  enum Direction { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };
  enum Button { kC = 0, kX = 1, kZ = 2 };

  MenuInput();
  // Once per frame, before any query of that frame.
  void update();
  bool upPressed();
  bool downPressed();
  bool rightPressed();
  bool leftPressed();
  // True once per press. C decides, X cancels; Z is screen-specific.
  bool cPressed();
  bool xPressed();
  bool zPressed();

  int8_t directionState[4];  // 0 idle, 1 first press reported, 2 repeating
  int8_t directionTimer[4];  // frames until the direction may report again
  bool buttonLatch[3];       // set once a press is reported, cleared while up

 private:
  bool directionPressed(int direction);
  bool buttonPressed(int button);
};

// The pointer sprite: glides a third of the way to its target each frame and
// leaves a fading trail.
class MenuCursor {
 public:
  MenuCursor(int x, int y);
  void setTarget(int x, int y);
  // Moves one step and draws the trail and the cursor.
  void update();
  void addTrailPoint(int x, int y);
  // Releases the cursor picture; call when the screen ends.
  void release();

  double x, y;
  int32_t targetX, targetY;
  bool trailUsed[20];
  int32_t trailX[20];
  int32_t trailY[20];
  int32_t trailAlpha[20];  // blend weight times two
  GraphHandle cursorImage = 0;
};

// The help strip along the bottom: shows one message image, fading it in and
// scrolling it in a loop when it is 640 pixels wide or wider.
class HelpBar {
 public:
  HelpBar();
  ~HelpBar();
  HelpBar(const HelpBar&) = delete;
  HelpBar& operator=(const HelpBar&) = delete;
  // Shows another message; the same image again changes nothing.
  void setMessage(GraphHandle image);
  // Draws the strip with blend weight alpha, then the message.
  void draw(int alpha);

  int8_t appearTimer = 60;
  int32_t scrollOffset = 0;
  int32_t scrollWidth = 0;
  GraphHandle messageImage = 0;
  GraphHandle backImage = 0;
  GraphHandle capImage = 0;
};

// The common menu background: two drifting light sheets under a frame picture.
// level is ignored.
class MenuBackdrop : public Background {
 public:
  void load() override;
  void drawFrame(int32_t level) override;

  int32_t sheetX1 = -330;
  int32_t sheetX2 = 800;
  GraphHandle frameImage = 0;
  GraphHandle sheetImage = 0;
};

// The top of a menu screen: the backdrop, then the ornament behind the
// heading ("TWINGb.bmp", top-left at (236, 5)) at alpha 200; the blend mode is
// off afterwards. The caller sets the brightness first.
void drawMenuTop(MenuBackdrop& backdrop, GraphHandle ornament);

// One frame of a menu screen's fade-in: the level rises by 8 and is held at
// 255 once past it; true on that frame, when the screen takes over.
bool fadeInStep(int* level);

// One particle of a tunnel backdrop (also used by the versus backdrop).
struct TunnelParticle {
  float x, y;    // centre
  float vx, vy;  // pixels per frame
  float angle;   // drawing rotation, radians
  int32_t cell;  // 0 free, 1..4 in use (cellImages[cell - 1])
};

// The tunnel's particles, shared by the title's and the versus backdrop:
// starts at most one particle a frame in the first free slot, 400..500 pixels
// out on a random bearing, flying at the screen centre (320, 240).
void spawnTunnelParticle(TunnelParticle (&particles)[100]);
// Moves a flying particle one frame. False when it has reached the centre and
// is freed; otherwise *scale is its drawing scale (distance from the centre /
// 240) and *dim how much it has faded towards the centre (0..255).
bool moveTunnelParticle(TunnelParticle& p, double* scale, int32_t* dim);
// One frame of a tunnel: starts at most one particle, moves the others and
// calls draw(p, scale, dim) for each one still flying.
template <typename Draw>
void stepTunnel(TunnelParticle (&particles)[100], Draw draw) {
  spawnTunnelParticle(particles);
  for (TunnelParticle& p : particles) {
    if (p.cell == 0) continue;
    double scale = 0.0;
    int32_t dim = 0;
    if (moveTunnelParticle(p, &scale, &dim)) draw(p, scale, dim);
  }
}

// The title's particle tunnel: cells fly into the screen centre and darken as
// they near it. level is the screen brightness (its low 8 bits are used).
class TunnelBackdrop : public Background {
 public:
  void load() override;
  void drawFrame(int32_t level) override;

  TunnelParticle particles[100] = {};
  GraphHandle cellImages[4] = {};
};
