// State of one stage (player, boss, score, combo, counters) and the images
// and sounds the stage scene loads for the routines that share them.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/shell.h"

// ---- play states ----------------------------------------------------------------
// The stage scene's play state, which the bosses, the ship's shots, the
// sub-weapons and the introduction are handed or pointed at.
constexpr int8_t kStagePlaying = 0;
constexpr int8_t kStageShipDestroyed = 1;
constexpr int8_t kStageBossDestroyed = 2;
constexpr int8_t kStageIntroduction = 3;

// ---- ship settings ------------------------------------------------------------
inline double playerMaxHp = 1000.0;
inline double playerMaxEnergy = 100.0;
inline float attackFactor = 1.0f;
inline float damageTakenFactor = 1.0f;

// ---- player -----------------------------------------------------------------------
inline double playerHp = 0.0;
inline double playerEnergy = 0.0;
inline int32_t playerX = 320, playerY = 430;
inline int32_t shipWidth = 0, shipHeight = 0;
inline int32_t playerHitWidth = 0, playerHitHeight = 0;
inline double shipAimAngle = 0.0;
inline void (*shipMoveRoutine)() = nullptr;
inline int32_t mainShotCooldown = 0;
inline uint8_t playerGuarding = 0;
inline int32_t invulnerableFrames = 0;
inline int32_t shieldWaveCooldown = 0;

// ---- score and combo ----------------------------------------------------------------
inline uint32_t score = 0;
inline float scoreMultiplier = 1.0f;
inline uint32_t comboCount = 0;
inline uint32_t comboTimer = 4294967295u;
inline uint8_t comboNoDamage = 1, comboNoGuard = 1;
inline uint32_t lastComboBonus = 0;
inline uint32_t stageMaxCombo = 0, resultMaxCombo = 0;
inline uint32_t stageBestBonus = 0, resultBestBonus = 0;
inline int32_t comboBonusCount = 0;
inline int32_t comboDisplayState = 0;
inline int32_t comboDisplayX = 580;
inline double comboZoom = 0.0;
inline int32_t comboAlpha = 0;
inline float tensionNeedleAngle = 250.0f;
inline float tensionNeedleVelocity = 0.0f;
inline float tensionFactor = 1.0f;
inline int32_t shotsFired = 0, missedShots = 0, guardUses = 0;
inline uint32_t stageHitRate = 0;
inline int32_t clearTimeSeconds = 0;
inline int32_t stageStartTime = 0;
inline int32_t hudShimmer = 0;

// ---- boss -------------------------------------------------------------------------------
inline double bossX = 320.0, bossY = 0.0;
inline double bossHp = 0.0, bossMaxHp = 0.0;
inline int32_t bossAlive = 0;
inline int32_t bossHitFlash = 0;
inline uint8_t bossBodyShielded = 0;
inline int8_t bossPhase = 0;
inline double bossVelX = 0.0, bossVelY = 0.0;
inline GraphHandle bossImage = -1;
inline int32_t bossImageWidth = 0, bossImageHeight = 0;

// ---- images the stage scene loads (shared by the stage routines) --------------------------
inline GraphHandle playerFaceImage = 0;
inline GraphHandle mainShotImage = 0;
inline GraphHandle twinShotImage = 0;
inline GraphHandle shieldImage = 0;
inline GraphHandle explodeImage = 0, explode2Image = 0, explode3Image = 0;
inline GraphHandle sfWaveImage = 0;
inline GraphHandle shieldWaveImage = 0;
inline GraphHandle shipImages[2] = {};
inline GraphHandle comboDigitImages[10] = {};
inline GraphHandle scoreDigitImages[10] = {};
inline GraphHandle smallDigitImages[13] = {};
inline GraphHandle hitWaveImages[2] = {};
inline GraphHandle hitSlashImages[5] = {};
inline GraphHandle hitSparkImages[4] = {};
// The last frame of a won stage, kept by the stage scene for the stage result.
inline GraphHandle resultBackgroundImage = 0;

// ---- sounds (lines 4..9 of the sound list) ----------------------------------------------------
inline SoundHandle shotSound = 0, hitSound = 0, damageSound = 0, guardSound = 0;
inline SoundHandle playerExplosionSound = 0, bossExplosionSound = 0;

void applyShipSettings();
int resetStageState();
