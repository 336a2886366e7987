#include "manifest.h"

#include <cstdio>

namespace {

// Colours by role.
constexpr uint32_t kWhite = 0xFFFFFF, kCyan = 0x40E0FF, kBlue = 0x4080FF, kRed = 0xFF4040,
                   kOrange = 0xFF9030, kYellow = 0xFFE040, kGreen = 0x60FF80,
                   kPurple = 0xC060FF, kPink = 0xFF60C0, kIce = 0xA0E8FF, kGold = 0xFFC040,
                   kGrey = 0xA0A0A0, kSteel = 0x6080A0;
// Darker colours for large pictures that are added up or carry white text.
constexpr uint32_t kDimOrange = 0xB06020, kPale = 0x8898A8, kNight = 0x3050B0,
                   kDimGold = 0x806020, kDimCyan = 0x1C6C88,
                   kDimYellow = 0xB09830, kDimIce = 0x4C6C78, kDimPurple = 0x6C3490;

using L = Look;

// Rows where the text of a cell starts (-1: centred), for labels that stand
// beside numbers: a label's letters are level with the digits of its number.
// Stage result: row labels at y + 2 and small labels at y - 1 beside digits
// from y + 4, the total label at 417 beside digits from 426. Records: labels
// at 80 (cell 2), 76 (cell 4) and 116 (cells 5, 7) beside digits from 80, 80
// and 120, small labels 7 above their digits. Cells used by both screens
// split the difference.
constexpr int kResultNameTops[15] = {2, 2, 1, 2, 3, 3, 2, 3, -1, 6, 6, 6, 6, 6, 9};
// Records: at 156 beside digits from 175, as low as the cell allows.
constexpr int kTotalNameTops[2] = {16, 16};
// Versus: drawn where the gauges (rows 5 to 10 of cells 0 to 2 for player 1,
// rows 0 to 5 for player 2) and the life bars (rows 5 to 12 of cell 3, and
// 0 to 7) start: the labels stand below them.
constexpr int kVersusStateTops[4] = {11, 11, 11, 13};
constexpr int kBonusTops[7] = {4, 4, 4, 4, 4, 4, 4};

// name, across, down, cell width, cell height, look, colour, text, alpha
const std::vector<ManifestImage> kImages = {
    // ---- stage scene: ship, shots, meter, fonts, effects ----
    {"PLAY_FACE.bmp", 1, 1, 52, 36, L::Plate, kCyan, "PILOT", false},
    // Shots are drawn centred on their hit boxes: the main shot's box is
    // 20 x 35, the second ship's pair 10 x 15 (plug-in 1 draws the same
    // picture opaque, so it has soft edges).
    {"PS_SHOT1.bmp", 1, 1, 20, 35, L::Blob, kYellow, "", false},
    {"PS_SHOT2.bmp", 1, 1, 10, 15, L::Blob, kCyan, "", true},
    {"PS_SHOT3.bmp", 1, 1, 10, 15, L::Blob, kPink, "", false},
    // Versus missiles are drawn turned half a turn from their flight.
    {"PS_MISSILE1.bmp", 1, 1, 12, 24, L::Missile, kCyan, "", false},
    {"PS_MISSILE2.bmp", 1, 1, 12, 24, L::Missile, kPink, "", false},
    {"TMETER.bmp", 1, 1, 122, 113, L::Meter, kGreen, "TENSION", false},
    {"THAND.bmp", 1, 1, 9, 150, L::Needle, kRed, "", false},
    {"SHIELD.bmp", 1, 1, 64, 64, L::Ring, kCyan, "", true},
    // The combo count is written over the top of its backing, drawn at y 130;
    // the first bonus strip slides in below it, from y 170.
    {"HITBACK.bmp", 1, 1, 129, 40, L::Caption, kYellow, "HITS", false},
    // Explosions grow to three and five times their size and pile up while
    // a boss breaks apart: soft and not too bright.
    {"EXPLODE.bmp", 1, 1, 96, 96, L::Glow, kDimOrange, "", false},
    {"EXPLODE2.bmp", 1, 1, 192, 192, L::Glow, kDimOrange, "", false},
    {"EXPLODE3.bmp", 1, 1, 7, 7, L::Blob, kYellow, "", false},
    {"SHIELDWAVE.bmp", 1, 1, 128, 128, L::Ring, kCyan, "", false},
    {"QAV.bmp", 1, 2, 36, 20, L::Ship, kCyan, "", true},
    {"QAV3.bmp", 2, 1, 34, 45, L::Ship, kCyan, "", true},
    {"QAV4.bmp", 2, 1, 34, 45, L::Ship, kPink, "", true},
    {"COMBOFONT.bmp", 10, 1, 25, 35, L::Digits, kYellow, "0123456789", false},
    {"SCOREFONT2.bmp", 10, 1, 15, 17, L::Digits, kWhite, "0123456789", false},
    // The ship settings draw the plus and minus signs unkeyed, 5 pixels
    // before a number's first digit.
    {"C_NUMBER.bmp", 13, 1, 12, 15, L::Digits, kWhite, "0123456789/+-", true},
    // Cell 0 is the blast wave, drawn opaque at up to eight times its size.
    {"HIT_WAVE.bmp", 2, 1, 80, 80, L::Ring, kPale, "", true},
    // Every hit adds one of these across the screen: thin and pale.
    {"HITSRASH.bmp", 5, 1, 30, 396, L::Slash, kPale, "", false},
    {"HITSPARK.bmp", 1, 4, 100, 7, L::Blob, kDimYellow, "", false},
    {"ENEMY_NAME2.bmp", 1, 6, 106, 25, L::Plate, kGold,
     "ZOHAR|ZECHARIAH|ZOAN|ZEPHANIAH|ZEND|LOGION", false},
    // The value is written at the right end of each strip, its digits from
    // 4 pixels below the strip's top: the label starts level with them.
    {"COMBOBONUS.bmp", 1, 7, 128, 15, L::Tab, kYellow,
     "COMBO BONUS|NO DAMAGE|NO GUARD|BONUS|20+ COMBO|50+ COMBO|100+ COMBO", true, kBonusTops},
    // ---- stage introduction and backgrounds ----
    {"VS.bmp", 1, 1, 90, 60, L::Text, kRed, "VS", false},
    {"VSBACK.bmp", 1, 2, 500, 30, L::Bar, kRed, "", false},
    {"ESTAGENAME1.bmp", 1, 1, 200, 40, L::Text, kWhite, "ZOHAR", false},
    {"ESTAGENAME2.bmp", 1, 1, 320, 40, L::Text, kWhite, "ZECHARIAH", false},
    {"ESTAGENAME3.bmp", 1, 1, 140, 40, L::Text, kWhite, "ZOAN", false},
    {"ESTAGENAME4.bmp", 1, 1, 360, 40, L::Text, kWhite, "ZEPHANIAH", false},
    {"ESTAGENAME5.bmp", 1, 1, 200, 40, L::Text, kWhite, "ZEND", false},
    {"ESTAGENAME6.bmp", 1, 1, 300, 40, L::Text, kWhite, "LOGION", false},
    {"BACK_HEX1.bmp", 1, 1, 56, 60, L::Hex, kBlue, "", false},
    {"BACK_HEX2.bmp", 1, 1, 56, 60, L::Hex, kOrange, "", false},
    {"BACK_HEX3.bmp", 1, 1, 56, 60, L::Hex, kIce, "", false},
    {"BACK_HEX4.bmp", 1, 1, 56, 60, L::Hex, kYellow, "", false},
    {"BACK_HEX5.bmp", 1, 1, 56, 60, L::Hex, kPurple, "", false},
    {"BACK_HEX1_b.bmp", 1, 1, 28, 30, L::Hex, kBlue, "", false},
    {"BACK_HEX2_b.bmp", 1, 1, 28, 30, L::Hex, kOrange, "", false},
    {"BACK_HEX3_b.bmp", 1, 1, 28, 30, L::Hex, kIce, "", false},
    {"BACK_HEX4_b.bmp", 1, 1, 28, 30, L::Hex, kYellow, "", false},
    {"BACK_HEX5_b.bmp", 1, 1, 28, 30, L::Hex, kPurple, "", false},
    // The extra stage's backdrop is added under every shot of its fight, and
    // its sparks circle the screen for the whole stage: both stay faint, and
    // the sparks are small points unlike any shot.
    {"MS7.bmp", 1, 1, 546, 546, L::Ring, kDimPurple, "", false},
    {"BACK_EX.bmp", 5, 1, 15, 15, L::Glint, kDimPurple, "", false},
    // ---- sub-weapons ----
    {"PS_ARROW.bmp", 1, 1, 12, 30, L::Ship, kGreen, "", false},
    {"PS_LASER.bmp", 1, 1, 6, 30, L::Blob, kGreen, "", false},
    // The blade is drawn centred on its 42 x 42 box, with fading copies.
    {"PS_SLASH.bmp", 1, 1, 42, 42, L::Blade, kIce, "", false},
    // The blow is drawn from its top-left corner and its afterimages 12
    // pixels right of and below that: 24 x 24 centres the orb on them.
    {"PS_SBLOW1.bmp", 1, 1, 24, 24, L::Blob, kOrange, "", false},
    {"PS_SBLOW2.bmp", 1, 1, 24, 24, L::Ring, kOrange, "", false},
    // ---- stage 1 boss ----
    {"ZOHAR.bmp", 1, 1, 160, 120, L::Plate, kBlue, "ZOHAR", false},
    // Drawn from (x - 65, y - 107) and the wings from x + 20 and x - 175 at
    // y - 95: these sizes centre them on the boss.
    {"ZOHAR_SUB.bmp", 1, 1, 130, 214, L::Blob, kBlue, "ZOHAR", true},
    {"ZWING.bmp", 1, 1, 155, 190, L::Blob, kCyan, "", true},
    {"ZOHAR_LIGHT.bmp", 1, 6, 129, 13, L::Blob, kCyan, "", false},
    {"ES_NORMAL1.bmp", 1, 1, 24, 24, L::Blob, kRed, "", false},
    {"ES_SCWAVE.bmp", 1, 1, 60, 60, L::Ring, kCyan, "", false},
    {"ES_HLANCE.bmp", 1, 1, 30, 10, L::Blob, kWhite, "", false},  // turned to its flight
    {"ES_SRSPEC.bmp", 1, 1, 16, 16, L::Blob, kPink, "", false},
    {"ES_PREV.bmp", 1, 1, 20, 20, L::Bullet, kPurple, "", false},
    {"ES_PTERR.bmp", 3, 1, 20, 20, L::Bullet, kOrange, "", false},
    // ---- stage 2 boss ----
    {"ZECHARIAH.bmp", 1, 1, 100, 100, L::Blob, kOrange, "ZECHARIAH", true},
    {"ZECHARIAH_SUB1.bmp", 1, 1, 40, 40, L::Blob, kOrange, "", false},
    {"ES_BTSPEC.bmp", 1, 1, 40, 40, L::Blob, kPink, "", false},
    {"ES_SPIN2.bmp", 1, 1, 24, 24, L::Bullet, kYellow, "", false},
    {"ES_SFSHOT.bmp", 1, 1, 100, 100, L::Blob, kRed, "", false},
    {"ES_SFEXP.bmp", 1, 1, 160, 160, L::Blob, kOrange, "", false},
    {"ES_SFWAVE.bmp", 1, 1, 200, 200, L::Ring, kOrange, "", false},
    {"ES_NORMAL2.bmp", 3, 1, 25, 25, L::Bullet, kOrange, "", false},
    {"ES_PARTICLE.bmp", 3, 1, 15, 15, L::Blob, kYellow, "", false},
    {"ES_FIRE.bmp", 2, 1, 50, 50, L::Bullet, kDimOrange, "", false},
    {"ES_EXPLODE.bmp", 4, 4, 160, 160, L::Blob, kOrange, "", false},
    {"ES_SFLIGHT.bmp", 1, 3, 200, 20, L::Blob, kYellow, "", false},
    {"ES_SFLIGHT2.bmp", 1, 3, 70, 7, L::Blob, kYellow, "", false},
    {"ES_SFPARTICLE.bmp", 3, 1, 30, 30, L::Blob, kRed, "", false},
    // ---- stage 3 boss ----
    {"ZOAN.bmp", 1, 1, 140, 140, L::Ring, kIce, "", true},
    {"ZOAN_SUB.bmp", 1, 1, 118, 60, L::Blob, kBlue, "ZOAN", true},
    {"ZOAN_SUB2.bmp", 1, 1, 95, 25, L::Blob, kIce, "", true},
    {"ZOAN2.bmp", 1, 1, 140, 140, L::Blob, kBlue, "", true},
    {"ES_FPAIN.bmp", 1, 1, 84, 240, L::Blob, kIce, "", false},
    {"ES_ICECLD.bmp", 1, 1, 50, 50, L::Blob, kPale, "", false},
    {"ES_FSTOME1.bmp", 1, 1, 20, 20, L::Blob, kIce, "", false},
    {"ES_FSTOME2.bmp", 1, 1, 20, 20, L::Blob, kBlue, "", false},
    {"ES_IDRIGHT.bmp", 1, 1, 200, 200, L::Ring, kIce, "", false},
    {"ES_IDLASER.bmp", 1, 1, 100, 480, L::Blob, kIce, "", false},
    {"ES_SDROP.bmp", 1, 1, 30, 30, L::Bullet, kBlue, "", false},
    {"ES_ICE.bmp", 3, 1, 21, 21, L::Blob, kIce, "", false},
    // Chain links stand 20 pixels apart, so about six overlap: a dim glow
    // round the core.
    {"ES_ICEEDGE.bmp", 4, 4, 50, 120, L::Bullet, kDimIce, "", false},
    {"ES_CMINE.bmp", 2, 1, 43, 45, L::Ring, kIce, "", true},
    {"ES_ICEROCK.bmp", 4, 1, 15, 15, L::Bullet, kIce, "", false},
    {"ES_IDBEEM.bmp", 1, 3, 80, 15, L::Blob, kWhite, "", false},
    {"ES_ICERIGHT.bmp", 4, 1, 9, 9, L::Bullet, kIce, "", false},
    // ---- stage 4 boss ----
    {"ZEPHANIAH.bmp", 1, 1, 120, 100, L::Blob, kYellow, "ZEPHANIAH", true},
    {"ZEPHANIAH_B1.bmp", 1, 1, 348, 176, L::Ring, kGold, "", true},
    {"ZEPHANIAH_B2.bmp", 1, 1, 148, 100, L::Blob, kGold, "", true},
    // Options are drawn opaque, turned to where they fire.
    {"ZEPHANIAH_SUB.bmp", 1, 1, 40, 40, L::Turret, kYellow, "", true},
    {"ES_ESTRIKE.bmp", 1, 1, 20, 20, L::Bullet, kPink, "", false},
    {"ES_SRAIN.bmp", 1, 1, 20, 44, L::Blob, kBlue, "", true},
    {"ES_NORMAL4.bmp", 1, 2, 15, 5, L::Bullet, kPink, "", false},
    {"ES_TLIGHT.bmp", 1, 3, 129, 13, L::Blob, kYellow, "", false},
    {"ES_REFLECT.bmp", 2, 1, 18, 18, L::Ring, kGreen, "", true},
    {"ES_THUNDER.bmp", 1, 6, 800, 80, L::Blob, kYellow, "", false},
    {"ES_TSPARTICLE.bmp", 3, 1, 16, 16, L::Blob, kWhite, "", false},
    // ---- stage 5 boss ----
    {"ZEND.bmp", 1, 1, 60, 100, L::Plate, kPurple, "ZEND", false},
    // The body glow, and the charging orbs drawn opaque.
    {"ZEND2.bmp", 1, 1, 95, 96, L::Blob, kPurple, "", true},
    {"ZEND_AVESTA.bmp", 4, 1, 95, 170, L::Blob, kPurple, "", true},
    {"ES_EMIX.bmp", 1, 1, 30, 30, L::Blob, kPink, "", true},
    // Laser segments are laid a few pixels apart.
    {"ES_PRSPEC.bmp", 1, 1, 20, 20, L::Blob, kDimPurple, "", false},
    {"ES_BINSTALL.bmp", 1, 1, 30, 30, L::Blob, kPink, "", false},
    {"ES_GSSHOT.bmp", 1, 1, 100, 100, L::Ring, kPurple, "", false},
    {"ES_GSPARTICLE.bmp", 1, 1, 15, 15, L::Blob, kPurple, "", false},
    {"ES_SPRISONV.bmp", 1, 1, 24, 530, L::Blob, kPink, "", false},
    {"ES_SPRISONH.bmp", 1, 1, 690, 24, L::Blob, kPink, "", false},
    {"ES_BIWAVE.bmp", 1, 1, 100, 100, L::Ring, kPurple, "", false},
    {"ES_E5FIRE.bmp", 2, 1, 20, 20, L::Blob, kOrange, "", false},
    {"ES_NORMAL5.bmp", 3, 1, 20, 20, L::Bullet, kPurple, "", false},
    {"ES_GSWAVE.bmp", 3, 1, 140, 140, L::Ring, kPurple, "", false},
    {"ES_GSLIGHT.bmp", 1, 3, 70, 7, L::Blob, kPurple, "", false},
    {"ES_DIABOLOS.bmp", 4, 1, 25, 25, L::Bullet, kRed, "", false},
    // ---- stage 6 boss ----
    {"LBOTTOM.bmp", 1, 1, 50, 50, L::Blob, kWhite, "", false},
    {"LOGION.bmp", 5, 1, 50, 50, L::Blob, kGold, "", true},
    {"ES_GUNG.bmp", 1, 1, 30, 30, L::Blob, kGreen, "", false},
    {"ES_SQSHOT.bmp", 1, 1, 30, 30, L::Bullet, kRed, "", false},
    {"ES_SDRAIN.bmp", 1, 1, 24, 24, L::Blob, kBlue, "", false},
    {"ES_DIVINE.bmp", 1, 1, 14, 150, L::Blob, kGold, "", false},
    {"ES_SGARDEN.bmp", 1, 5, 37, 20, L::Blob, kGreen, "", false},
    {"ES_LOGIONPAR.bmp", 5, 1, 15, 15, L::Blob, kGold, "", false},
    // ---- menu widgets ----
    // The cursor stands left of the entries it points at.
    {"CURSOR.bmp", 1, 1, 24, 20, L::Arrow, kCyan, "", true},
    {"HELP_BACK.bmp", 1, 1, 40, 25, L::Strip, kSteel, "", false},
    // The cap is a tab above the strip's left end (the strip starts 10
    // pixels below it), so the message never runs under it.
    {"HELP.bmp", 1, 1, 60, 10, L::Plate, kCyan, "HELP", false},
    {"C_BACK.bmp", 1, 1, 640, 480, L::Frame, kSteel, "", true},
    // Drawn twice a frame, once added at weight 150, under the frame above,
    // whose pane lets a fifth of it through.
    {"C_BACK2.bmp", 1, 1, 330, 480, L::Sheet, kSteel, "", false},
    // Drawn opaque, turned and scaled.
    {"MAINMENURIGHT.bmp", 4, 1, 40, 96, L::Blob, kCyan, "", true},
    // ---- logo and title ----
    {"VARNEHOLD.bmp", 1, 1, 640, 480, L::Screen, kWhite, "VARNEHOLD|PRESENTS", false},
    {"TITLE.bmp", 1, 1, 318, 120, L::Text, kCyan, "QAV2", false},
    // A glow over the upper right of the title screen, under the title and
    // the menu, drawn blended: its companion fades it out with its light.
    {"TITLE_RIGHT.bmp", 1, 1, 640, 480, L::Spot, kNight, "", true},
    // The row highlight: its top edge is a few pixels below the top of the
    // label it marks.
    {"TITLEMENU_BAR.bmp", 1, 1, 180, 20, L::Bar, kBlue, "", false},
    {"COPYRIGHT.bmp", 1, 1, 140, 16, L::Text, kGrey, "PLACEHOLDER ART", false},
    {"TWING.bmp", 1, 1, 200, 100, L::Ring, kBlue, "", false},
    {"SUBTITLE.bmp", 1, 1, 280, 30, L::Text, kWhite, "THE 2ND PALTRUNE", false},
    {"TITLE_BAR.bmp", 1, 5, 120, 40, L::Text, kWhite, "START|RECORDS|VERSUS|OPTIONS|EXIT", true},
    // ---- ship settings ----
    // Drawn opaque behind the headings.
    {"TWINGb.bmp", 1, 1, 170, 80, L::Glow, kSteel, "", true},
    // Drawn opaque on the options screen.
    {"ENAME.bmp", 1, 6, 201, 33, L::Text, kWhite,
     "RECORDS|OPTIONS|RESULT|VERSUS|COURSE RESULT|SHIP SETTINGS", true},
    // Cell 4 lies under the current choice, whose lettering runs past it: a
    // soft shade (an empty plate).
    {"SE_CONTENTS.bmp", 1, 5, 95, 25, L::Plate, kCyan, "STYLE|FRAME|PLUG-IN|START|", true},
    {"STYLE.bmp", 1, 3, 172, 25, L::Label, kCyan, "FREE MOVE|BOTTOM LINE|AIMING", false},
    {"FRAME.bmp", 1, 9, 237, 25, L::Label, kCyan,
     "STANDARD|ATTACK+ DEFENCE-|ATTACK- DEFENCE+|HP+ ENERGY-|HP- ENERGY+|ATTACK X3 GLASS|"
     "HP+1000|ELITE|LOCKED / NONE",
     false},
    {"PLUGIN.bmp", 1, 4, 194, 25, L::Label, kCyan, "SHOT|ARROW|SLASH|BLOW", false},
    // Help messages fade in with alpha blending before they stand additively.
    {"SETTING_HELP1.bmp", 1, 4, 320, 20, L::Label, kWhite,
     "C: CHOOSE THE MOVEMENT STYLE  X: BACK|C: CHOOSE THE SHIP FRAME  X: BACK|"
     "C: CHOOSE A PLUG-IN  Z: NO PLUG-IN|C: START THE COURSE  X: BACK",
     true},
    {"SETTING_STATE.bmp", 1, 4, 87, 15, L::Label, kWhite, "HP|ENERGY|ATTACK|DEFENCE", false},
    // ---- options ----
    {"VOLUME.bmp", 1, 1, 250, 25, L::Bar, kGreen, "", false},
    {"OPTION_HELP.bmp", 1, 3, 339, 20, L::Label, kWhite,
     "LEFT/RIGHT: MUSIC VOLUME|LEFT/RIGHT: SOUND VOLUME|LEFT/RIGHT: DIFFICULTY", true},
    // The arrows' cells are drawn 25 pixels left of the label's and 90 right
    // of it: each arrow sits at its cell's left edge, flanking the label.
    {"VOLUMENAME.bmp", 1, 3, 73, 13, L::Text, kWhite, "VOLUME|<@-32,-1|>@-32,-2", false},
    // The cursor stands further right on each lower row (x 27, 38, 44): each
    // label starts a few pixels right of its cursor's tip.
    {"OPTIONNAME.bmp", 1, 3, 142, 20, L::Label, kCyan, "MUSIC@2,2|SOUND@13,2|DIFFICULTY@19,2",
     false},
    {"OBATTLE.bmp", 1, 5, 83, 20, L::Plate, kGold, "NORMAL|HARD|EXPERT|MANIAC|EXTRA", false},
    // ---- stage result ----
    {"RESULTBAR.bmp", 1, 1, 254, 30, L::Bar, kBlue, "", false},
    // White labels are written over these bars.
    {"RESULTBARL.bmp", 1, 1, 493, 40, L::Bar, kDimGold, "", false},
    {"RESULTBAR2.bmp", 1, 1, 640, 30, L::Bar, kDimCyan, "", false},
    {"RESCOREBACK.bmp", 1, 1, 200, 12, L::Bar, kSteel, "", false},
    {"BONUS.bmp", 1, 1, 60, 20, L::Plate, kYellow, "BONUS", false},
    // Labels start at the places the screens give; the records screen draws
    // them opaque.
    {"RESULTNAME.bmp", 1, 15, 195, 30, L::Label, kWhite,
     "HP LOST|CLEAR TIME|MAX COMBO|BONUS COUNT|BEST BONUS|HIT RATE|GUARDS|SCORE|STAGE RESULT|"
     "PTS|TIMES|HITS|SEC|%|TOTAL",
     true, kResultNameTops},
    {"RANK.bmp", 6, 1, 40, 40, L::Plate, kGold, "S|A|B|C|D|E", false},
    // ---- game over ----
    {"GAMEOVER.bmp", 1, 1, 534, 184, L::Screen, kRed,
     "GAME OVER|C: TITLE   C + RIGHT: RETRY", false},
    // ---- course result ----
    {"CRESULTBACK.bmp", 1, 1, 380, 35, L::Bar, kSteel, "", false},
    {"CSCORE.bmp", 1, 1, 200, 30, L::Label, kGold, "COURSE TOTAL", true},
    // Drawn opaque above the course total, whose digits start at y 368.
    {"CRESULT_NEW.bmp", 1, 1, 80, 18, L::Text, kRed, "NEW!", true},
    {"CR_GETBACK.bmp", 1, 4, 468, 20, L::Bar, kSteel, "", false},
    {"CRESULT_GET.bmp", 1, 14, 393, 20, L::Label, kYellow,
     "NEW DIFFICULTY OPEN|VERSUS MODE OPEN|TOP DIFFICULTY OPEN|STYLE: AIMING|"
     "FRAME 2 OPEN|FRAME 3 OPEN|FRAME 4 OPEN|FRAME 5 OPEN|FRAME 6 OPEN|FRAME 7 OPEN|"
     "PLUG-IN: SHOT|PLUG-IN: ARROW|PLUG-IN: SLASH|PLUG-IN: BLOW",
     true},
    // ---- records ----
    {"NORANK.bmp", 1, 1, 20, 20, L::Plate, kGrey, "-", false},
    // Drawn under each record at x 50 and 350 (ending before the menu
    // frame's border) and at y 85, 125 and 180, where the record's lettering
    // reaches down 10 pixels: it stands on the shelf below that.
    {"TRAILBAR.bmp", 1, 1, 262, 30, L::Shelf, kSteel, "", false},
    {"RESULTNAME2.bmp", 1, 2, 156, 30, L::Label, kWhite, "BEST STAGE|BEST COURSE", true,
     kTotalNameTops},
    // ---- keyword screen ----
    // The first two lines start at x 310 and 350: short enough to end on screen.
    {"GETKEYWORD.bmp", 1, 3, 520, 35, L::Label, kWhite,
     "YOU EARNED A KEYWORD!|SCAN THE CODE AT LEFT|PRESS C TO RETURN", false},
    // ---- versus ----
    {"VS_BACK.bmp", 1, 1, 640, 480, L::Screen, kPurple, "", false},
    {"VS_SHOT2.bmp", 2, 1, 20, 40, L::Blob, kCyan, "", false},
    {"VSPLNAME.bmp", 1, 2, 80, 25, L::Plate, kCyan, "PLAYER 1|PLAYER 2", false},
    {"VSSNAME.bmp", 1, 4, 133, 20, L::Text, kWhite, "TRIPLE SHOT|LANCE|HOMING|MISSILE", false},
    {"VSSTATE.bmp", 1, 4, 29, 20, L::Text, kWhite, "SHT|GRD|SP|HP", false, kVersusStateTops},
    // Drawn over the gauge it marks: a plate that covers it.
    {"VSBREAK.bmp", 1, 2, 49, 15, L::Plate, kRed, "EMPTY|EMPTY", false},
    {"VSREADY.bmp", 10, 1, 78, 84, L::Text, kYellow, "R|E|A|D|Y|F|I|G|H|T", false},
    // The banner's cells stand at uneven places (some 15 pixels higher): the
    // letters are moved so both lines read level and evenly spaced.
    {"VSWIN.bmp", 8, 1, 85, 85, L::Text, kYellow,
     "P@0,15|L@0,15|A@5,0|Y@-5,0|E@-15,0|R@-20,0|1@0,15|2@0,15", false},
    {"VSWIN2.bmp", 3, 1, 114, 85, L::Text, kYellow, "W@26,5|I@7,0|N@2,1", false},
    // The cursor stands left of rows 0 and 2 but 10 pixels inside the plates
    // of rows 1 and 3: their lettering starts clear of its tip.
    {"VSMODENAME.bmp", 1, 5, 231, 25, L::Plate, kCyan,
     "1P VS COM|COM VS 2P@4,0|1P VS 2P|COM VS COM@13,0|BACK", false},
    {"VSBACK3.bmp", 4, 1, 7, 171, L::Blob, kPurple, "", true},  // drawn opaque, faded by alpha
};

}  // namespace

// Entries 0..3: title and versus menu, ship settings, stage result, game over;
// 4..9: stages 1 to 6 (entries 4..8 also the versus battle's choices).
const char* const kMusicManifest[10] = {"title",  "settings", "result", "gameover", "stage1",
                                        "stage2", "stage3",   "stage4", "stage5",   "stage6"};
// Lines 1..3 the menu sounds, 4..9 the play sounds.
const char* const kSoundManifest[9] = {"cursor", "decide", "cancel",   "shot",    "hit",
                                       "damage", "guard",  "shipboom", "bossboom"};

const std::vector<ManifestImage>& imageManifest() { return kImages; }

namespace {

// Splits a trailing "@dx,dy" (two whole numbers) off a cell's text; anything
// else after an '@' stays part of the text.
CellText withMove(const std::string& part) {
  CellText cell{part};
  size_t at = part.rfind('@');
  if (at == std::string::npos) return cell;
  int dx = 0, dy = 0, used = 0;
  const std::string tail = part.substr(at + 1);
  if (std::sscanf(tail.c_str(), "%d,%d%n", &dx, &dy, &used) == 2 && size_t(used) == tail.size()) {
    cell.text = part.substr(0, at);
    cell.dx = dx;
    cell.dy = dy;
  }
  return cell;
}

}  // namespace

std::vector<CellText> cellTexts(const ManifestImage& m) {
  std::vector<CellText> out;
  std::string t = m.text ? m.text : "";
  if (m.look == Look::Digits) {
    for (char c : t) out.push_back({std::string(1, c)});
  } else if (!t.empty()) {
    size_t start = 0;
    for (;;) {
      size_t bar = t.find('|', start);
      size_t length = bar == std::string::npos ? std::string::npos : bar - start;
      out.push_back(withMove(t.substr(start, length)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  out.resize(size_t(m.across * m.down));
  return out;
}

uint64_t manifestFingerprint() {
  // Raise when the drawing, sound or music generators change what they make.
  constexpr uint64_t kGeneratorVersion = 8;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&kGeneratorVersion, sizeof kGeneratorVersion);
  for (const ManifestImage& m : kImages) {
    std::string s = std::string(m.name) + "/" + std::to_string(m.across) + "x" +
                    std::to_string(m.down) + "/" + std::to_string(m.cellW) + "x" +
                    std::to_string(m.cellH) + "/" + std::to_string(int(m.look)) + "/" +
                    std::to_string(m.colour) + "/" + (m.text ? m.text : "") + "/" +
                    (m.alpha ? "a" : "-");
    if (m.textTops)
      for (int i = 0; i < m.across * m.down; ++i) {
        s += '/';
        s += std::to_string(m.textTops[i]);
      }
    s += ";";
    mix(s.data(), s.size());
  }
  for (const char* m : kMusicManifest) mix(m, std::string(m).size() + 1);
  for (const char* m : kSoundManifest) mix(m, std::string(m).size() + 1);
  return h;
}
