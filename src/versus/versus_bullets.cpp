// The versus bullet pool: starting bullets, the ship hit test and the
// once-per-frame update of every kind.
#include "versus/versus_bullets.h"

#include <cmath>

#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/stage_state.h"

namespace {

namespace K = VersusBulletKind;

struct Point {
  int x, y;
};

// Anything beyond 50 pixels past the screen; the edges themselves are inside.
bool outside(const VersusBullet& b) {
  return b.x < -50.0f || b.x > 650.0f || b.y < -50.0f || b.y > 520.0f;
}

int wholeX(const VersusBullet& b) { return static_cast<int>(b.x); }
int wholeY(const VersusBullet& b) { return static_cast<int>(b.y); }

// The image of a table slot; a slot outside the table draws nothing.
GraphHandle imageAt(const GraphHandle images[8], int slot) {
  return (slot >= 0 && slot < 8) ? images[slot] : -1;
}

// Heading of the flight in whole degrees, 0 up and growing clockwise.
int heading(const VersusBullet& b) {
  return static_cast<int>(std::atan2(static_cast<double>(b.vx), -static_cast<double>(b.vy)) *
                          kRadToDeg);
}

// Which side of the steering line the target lies on: below 0 turns clockwise.
double steeringSide(const VersusBullet& b, Point target) {
  const double a = b.angle;
  return (target.x - static_cast<double>(b.x)) * std::sin(a) -
         (target.y - static_cast<double>(b.y)) * std::cos(a);
}

void turnToward(VersusBullet& b, Point target, double degrees) {
  const double step = degrees * kDegToRad;
  b.angle = static_cast<float>(steeringSide(b, target) < 0.0 ? b.angle + step : b.angle - step);
}

// Position in hundredths: the velocity of kinds 2 and 6 is kept in them.
void moveByHundredths(VersusBullet& b) {
  b.x = static_cast<float>((100.0 * b.x + b.vx) * 0.01);
  b.y = static_cast<float>((100.0 * b.y + b.vy) * 0.01);
}

// Two trail pieces: one on the bullet, one half a step back along its path.
void spawnTrailPair(VersusBullet* pool, const VersusBullet& b, int oldX, int oldY) {
  const int h = heading(b);
  const int x = wholeX(b), y = wholeY(b);
  const int backX = static_cast<int>(oldX - b.x) / 2;
  const int backY = static_cast<int>(oldY - b.y) / 2;
  const int owner = b.owner;
  spawnVersusBullet(x, y, pool, h, owner, K::Trail, 0);
  spawnVersusBullet(x + backX, y + backY, pool, h, owner, K::Trail, 0);
}

// Ten pairs of fire fragments centred on the burst point.
void burst(VersusBullet* pool, const VersusBullet& b) {
  const int x = wholeX(b) - 25, y = wholeY(b) - 25;
  const int owner = b.owner;
  for (int d = 0; d < 360; d += 36) {
    spawnVersusBullet(x, y, pool, d, owner, K::Fragment, 2);
    spawnVersusBullet(x, y, pool, d + 20, owner, K::Fragment, 1);
  }
}

void startHitEffects(const VersusBullet& b) {
  const double x = wholeX(b), y = wholeY(b);
  spawnHitSlash(x, y);
  spawnHitSparks(x, y);
  spawnHitWave(x, y);
}

void drawRotated(const VersusBullet& b, double angle, GraphHandle image) {
  DrawGraphRotated(wholeX(b), wholeY(b), 1.0, angle, image, 1, 0);
}

}  // namespace

bool spawnVersusBullet(int x, int y, VersusBullet* pool, int angleDegrees, int owner,
                       int kind, int speed) {
  const int other = owner == 1 ? 2 : (owner == 2 ? 1 : -1);
  bool metOther = false;
  for (int i = 0; i < kVersusBulletCount; ++i) {
    VersusBullet& b = pool[i];
    if (b.kind != 0) {
      if (b.owner == other) metOther = true;
      continue;
    }
    const double a = angleDegrees * kPi / 180.0;
    b.x = static_cast<float>(x);
    b.y = static_cast<float>(y);
    b.kind = kind;
    b.counter = 0;
    b.owner = static_cast<uint8_t>(owner);
    b.vx = static_cast<float>(speed * std::cos(a - kHalfPi));
    b.vy = static_cast<float>(speed * std::sin(a - kHalfPi));
    b.angle = static_cast<float>(a);
    break;
  }
  return metOther;
}

uint8_t hitTestVersusShip(int x, int y, int width, int height, VersusPlayer* ship,
                          VersusBullet* bullet) {
  if (versusPhase != 1) return 255;
  const bool overlap = x <= ship->x + 32 && x + width >= ship->x && y <= ship->y + 20 &&
                       y + height >= ship->y;
  if (!overlap) return 0;
  if (ship->guarding == 1) {
    bullet->kind = 0;
    ship->attackPower += 0.1;
    PlaySoundHandle(guardSound, 1, 1);
    return 255;
  }
  if (ship->hitCooldown != 0) {
    bullet->kind = 0;
    return 255;
  }
  PlaySoundHandle(hitSound, 1, 1);
  ship->hitCooldown = 3;
  return 1;
}

namespace {

// One slot's turn in the frame: the pool, the image table, both ships and the
// point the slot's weapons home on. The ships a bullet hurts and powers up
// are those of the owner it has at the moment of asking.
struct BulletTurn {
  VersusBullet* pool;
  const GraphHandle* images;
  VersusPlayer* player1;
  VersusPlayer* player2;
  VersusBullet& b;
  Point target;

  VersusPlayer* victim() const { return b.owner == 1 ? player2 : player1; }
  VersusPlayer* shooter() const { return b.owner == 1 ? player1 : player2; }
  void damage(double perPower) const {
    VersusPlayer* t = victim();
    t->life -= static_cast<float>(static_cast<int>(perPower * shooter()->attackPower));
    t->hitFlash = 4;
  }
  bool boxHit() const { return hitTestVersusShip(wholeX(b), wholeY(b), 20, 20, victim(), &b) == 1; }
};

void updateShot(const BulletTurn& t) {
  VersusBullet& b = t.b;
  b.x += b.vx;
  b.y += b.vy;
  if (outside(b)) b.kind = 0;
  if (t.boxHit()) {
    t.damage(2.0);
    t.shooter()->attackPower += 0.1;
    b.kind = 0;
    startHitEffects(b);
  }
  // Drawn once more where it hit.
  drawRotated(b, b.angle, imageAt(t.images, b.owner - 1));
}

void updateStreak(const BulletTurn& t) {
  VersusBullet& b = t.b;
  if (outside(b)) b.kind = 0;
  if (b.counter < 100) {
    for (int n = 0; n < 5; ++n) turnToward(b, t.target, 20.0);
  }
  b.counter += 1;
  b.vx += static_cast<float>(static_cast<int>(100.0 * std::cos(b.angle)));
  b.vy += static_cast<float>(static_cast<int>(100.0 * std::sin(b.angle)));
  const int oldX = wholeX(b), oldY = wholeY(b);
  moveByHundredths(b);
  if (t.boxHit()) {
    t.damage(10.0);
    t.shooter()->attackPower += 0.2;
    b.kind = 0;
    startHitEffects(b);
  }
  // Faster than 4 pixels per frame: leaves its trail.
  if (static_cast<double>(b.vx) * b.vx + static_cast<double>(b.vy) * b.vy > 160000.0) {
    spawnTrailPair(t.pool, b, oldX, oldY);
  }
}

void updateTrail(const BulletTurn& t) {
  VersusBullet& b = t.b;
  const int weight = (10 - b.counter) * 25;
  b.counter += 1;
  if (b.counter == 10) b.kind = 0;
  SetBlendMode(2, weight);
  drawRotated(b, b.angle, imageAt(t.images, b.owner + 2));
  SetBlendMode(0, 0);
}

void updateLance(const BulletTurn& t) {
  VersusBullet& b = t.b;
  if (outside(b)) b.kind = 0;
  const int oldX = wholeX(b), oldY = wholeY(b);
  b.x += 2.0f * b.vx;
  b.y += 2.0f * b.vy;
  const VersusBullet moved = b;
  spawnTrailPair(t.pool, moved, oldX, oldY);
  if (t.boxHit()) {
    t.damage(8.0);
    t.shooter()->attackPower += 0.2;
    b.kind = 0;
    startHitEffects(b);
  }
}

void updateMissile(const BulletTurn& t) {
  VersusBullet& b = t.b;
  b.counter += 1;
  const double c = std::cos(b.angle), s = std::sin(b.angle);
  b.vx += static_cast<float>(static_cast<int>(20.0 * c));
  b.vy += static_cast<float>(static_cast<int>(20.0 * s));
  moveByHundredths(b);
  if (outside(b)) b.kind = 0;
  if (b.counter < 100) {
    const double side = (t.target.x - static_cast<double>(b.x)) * s -
                        (t.target.y - static_cast<double>(b.y)) * c;
    const double step = 60.0 * kDegToRad;
    b.angle = static_cast<float>(side < 0.0 ? b.angle + step : b.angle - step);
  } else {
    burst(t.pool, b);
    b.kind = 0;
  }
  spawnVersusBullet(wholeX(b), wholeY(b), t.pool, heading(b), b.owner, K::Trail, 0);
  if (t.boxHit()) {
    // A missile hit raises no power of its own; its fragments may.
    t.damage(1.0);
    burst(t.pool, b);
    b.kind = 0;
    startHitEffects(b);
  }
  DrawGraphRotated(wholeX(b), wholeY(b), 1.0,
                   std::atan2(static_cast<double>(b.vx), -static_cast<double>(b.vy)) + kPi,
                   imageAt(t.images, b.owner + 4), 1, 0);
}

void updateFragment(const BulletTurn& t) {
  VersusBullet& b = t.b;
  b.x += b.vx;
  b.y += b.vy;
  b.counter += 1;
  if (b.counter == 30) b.kind = 0;
  // The fire picture is 50 x 50 from the corner; the box covers 40 x 40
  // around that corner.
  if (hitTestVersusShip(wholeX(b) - 20, wholeY(b) - 20, 40, 40, t.victim(), &b) == 1) {
    t.damage(1.0);
    t.shooter()->attackPower += 0.02;
    startHitEffects(b);
  }
  const int weight = b.counter <= 10 ? 255 : (30 - b.counter) * 12;
  SetBlendMode(2, weight);
  DrawGraphAt(wholeX(b), wholeY(b), imageAt(t.images, VersusBulletImage::Fire), 0);
  SetBlendMode(0, 0);
}

}  // namespace

void updateVersusBullets(VersusBullet* pool, const GraphHandle images[8],
                         VersusPlayer* player1, VersusPlayer* player2) {
  for (int i = 0; i < kVersusBulletCount; ++i) {
    VersusBullet& b = pool[i];
    // Player 1's weapons home a little further into player 2's picture.
    const Point target = b.owner == 1 ? Point{player2->x + 15, player2->y + 15}
                                      : Point{player1->x + 10, player1->y + 10};
    const BulletTurn turn{pool, images, player1, player2, b, target};
    // Each kind's turn works on whatever the slot holds at that moment: a
    // slot freed in its turn and refilled at once by a trail piece or
    // fragment also runs as that kind when it comes later in this order.
    if (b.kind == K::Shot) updateShot(turn);
    if (b.kind == K::Streak) updateStreak(turn);
    if (b.kind == K::Trail) updateTrail(turn);
    if (b.kind == K::Lance) updateLance(turn);
    if (b.kind == K::Missile) updateMissile(turn);
    if (b.kind == K::Fragment) updateFragment(turn);
  }

  // Both below 0 in one frame: player 1 wins.
  if (player1->life < 0.0f) versusPhase = 3;
  if (player2->life < 0.0f) versusPhase = 2;
}
