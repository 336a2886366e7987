// The placeholder data set and the three tools, run as the players and the
// team run them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "data_set.h"
#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "screens/screen_fixture.h"
#include "shell/archive.h"
#include "shell/pack_images.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "shell/temp_dir.h"
#include "stage/stage_test_support.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out;
};

ToolRun runTool(const std::string& args) {
  std::string cmd = std::string(QAV2_BINARY_DIR) + "/" + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ToolRun r{-1, ""};
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Manifest, EntriesAreUsableArchiveNames) {
  std::set<std::string> names;
  for (const ManifestImage& m : imageManifest()) {
    SCOPED_TRACE(m.name);
    EXPECT_LE(std::string(m.name).size(), 19u);
    EXPECT_TRUE(names.insert(m.name).second) << "listed twice";
    EXPECT_GT(m.across * m.down, 0);
    EXPECT_GT(m.cellW, 0);
    EXPECT_GT(m.cellH, 0);
  }
}

// Whole size of a single image of the manifest.
struct Size {
  int w, h;
};
Size sizeOf(const char* name) {
  for (const ManifestImage& m : imageManifest())
    if (std::string(m.name) == name) return {m.across * m.cellW, m.down * m.cellH};
  ADD_FAILURE() << name << " is not in the manifest";
  return {0, 0};
}

// Sizes follow from where the game draws the pictures: an image placed by a
// top-left offset from a point is centred on that point, tiles and sliding
// strips are as wide as their step, and neighbours do not overlap.
TEST(Manifest, SizesFitWhereTheGameDrawsThem) {
  struct Centred {
    const char* name;
    int dx, dy;  // top-left corner relative to the point drawn
  } centred[] = {
      {"ES_NORMAL1.bmp", -12, -12}, {"ES_BTSPEC.bmp", -20, -20},   {"ES_SFSHOT.bmp", -50, -50},
      {"ES_SPRISONV.bmp", -12, -265}, {"ES_SPRISONH.bmp", -345, -12}, {"ES_SRAIN.bmp", -10, -22},
      {"ES_FPAIN.bmp", -42, -120},  {"ES_ICECLD.bmp", -25, -25},   {"ES_SDROP.bmp", -15, -15},
      {"ES_SQSHOT.bmp", -15, -15},  {"ES_SDRAIN.bmp", -12, -12},   {"ES_DIVINE.bmp", -7, -75},
      {"EXPLODE3.bmp", -3, -3},     {"ZOHAR_SUB.bmp", -65, -107},  {"LBOTTOM.bmp", -25, -25},
      {"MS7.bmp", 47 - 320, -78 - 195},  // the overlay over the spiral's centre
  };
  for (const Centred& c : centred) {
    Size s = sizeOf(c.name);
    EXPECT_LE(std::abs(s.w + 2 * c.dx), 1) << c.name << " width " << s.w;
    EXPECT_LE(std::abs(s.h + 2 * c.dy), 1) << c.name << " height " << s.h;
  }
  // Shots drawn centred and turned with their flight cover their hit boxes.
  struct Boxed {
    const char* name;
    int w, h;
  } boxed[] = {{"PS_SHOT1.bmp", 20, 35}, {"PS_SHOT2.bmp", 10, 15}, {"PS_SLASH.bmp", 42, 42}};
  for (const Boxed& b : boxed) {
    EXPECT_EQ(sizeOf(b.name).w, b.w) << b.name;
    EXPECT_EQ(sizeOf(b.name).h, b.h) << b.name;
  }
  // The blow is drawn from its top-left corner, its afterimages centred 12
  // pixels right of and below that corner: the orb is 24 pixels across.
  for (const char* blow : {"PS_SBLOW1.bmp", "PS_SBLOW2.bmp"}) {
    EXPECT_EQ(sizeOf(blow).w, 2 * 12) << blow;
    EXPECT_EQ(sizeOf(blow).h, 2 * 12) << blow;
  }
  // The wing hangs 20 right of the centre; its mirror ends 20 left of it.
  EXPECT_EQ(sizeOf("ZWING.bmp").w, 175 - 20);
  // The stage 5 glow sits over the layers, which are centred on the body.
  Size zend = sizeOf("ZEND.bmp"), glow = sizeOf("ZEND2.bmp");
  EXPECT_LE(std::abs(-zend.w / 2 - 17 + glow.w / 2), 1);
  EXPECT_LE(std::abs(-zend.h / 2 + 2 + glow.h / 2), 1);
  // The stage 1 wave blast hurts in a 60 x 60 box while drawn at full size.
  EXPECT_GE(sizeOf("ES_SCWAVE.bmp").w, 60);
  EXPECT_GE(sizeOf("ES_SCWAVE.bmp").h, 60);
  // Arms are hit by three 25 x 25 boxes 35 apart along their direction.
  EXPECT_GE(sizeOf("ZOAN_SUB2.bmp").w, 95);
  EXPECT_LE(sizeOf("ZOAN_SUB2.bmp").h, 30);
  // Tiles, strips and rows that slide in from the left edge.
  EXPECT_EQ(sizeOf("HELP_BACK.bmp").w, 40);
  EXPECT_LE(sizeOf("HELP_BACK.bmp").h, 480 - 455);
  // The help cap at y 445 ends where the strip and its message start (455).
  EXPECT_LE(445 + sizeOf("HELP.bmp").h, 455);
  EXPECT_EQ(sizeOf("C_BACK2.bmp").w, 330);
  EXPECT_EQ(sizeOf("RESULTBAR.bmp").w, 254);
  EXPECT_EQ(sizeOf("RESULTBARL.bmp").w, 493);
  for (int stage = 1; stage <= 5; ++stage) {
    std::string front = "BACK_HEX" + std::to_string(stage) + ".bmp";
    std::string back = "BACK_HEX" + std::to_string(stage) + "_b.bmp";
    EXPECT_EQ(sizeOf(front.c_str()).w, 56);
    EXPECT_EQ(sizeOf(back.c_str()).w, 28);
    EXPECT_LE(sizeOf(front.c_str()).h, 60);  // placed at y -60: starts out of sight
    EXPECT_LE(sizeOf(back.c_str()).h, 60);
  }
  // The combo counter's backing, drawn at y 130, ends above the first bonus
  // strip (its line at y 174, the strip 4 pixels above it).
  EXPECT_LE(130 + sizeOf("HITBACK.bmp").h, 174 - 4);
  // The records' bars at x 50 and 350 end before the menu frame's border
  // (28 pixels wide) and the right column's labels (x 340).
  EXPECT_LE(350 + sizeOf("TRAILBAR.bmp").w, 640 - 28);
  EXPECT_LE(50 + sizeOf("TRAILBAR.bmp").w, 340);
  // The pilot picture ends before the slanted bars start (x 58).
  EXPECT_LE(5 + sizeOf("PLAY_FACE.bmp").w, 58);
  // The ship settings cursor stands left of the row labels (x 43) and of the
  // list entries (x 350), level with them.
  EXPECT_LE(18 + sizeOf("CURSOR.bmp").w, 43);
  EXPECT_LE(323 + sizeOf("CURSOR.bmp").w, 350);
  EXPECT_LE(sizeOf("CURSOR.bmp").h, 25);
  // An empty grid cell takes the 20 x 20 square of a rank icon.
  EXPECT_EQ(sizeOf("NORANK.bmp").w, 20);
  EXPECT_EQ(sizeOf("NORANK.bmp").h, 20);
  // The stage intro centres "VS" on x = 200, 140, 230, 120, 200, 150 and the
  // stage name on x = 350: the two do not overlap.
  const int vsX[6] = {200, 140, 230, 120, 200, 150};
  for (int stage = 1; stage <= 6; ++stage) {
    std::string name = "ESTAGENAME" + std::to_string(stage) + ".bmp";
    EXPECT_LE(vsX[stage - 1] + sizeOf("VS.bmp").w / 2, 350 - sizeOf(name.c_str()).w / 2)
        << name;
  }
}

// Every picture that a scene, the stage (each boss, background, ship and
// plug-in) or the versus mode asks for is in the manifest, cut as the
// manifest cuts it: cells of the listed size, no more across or down than the
// picture holds, no more cells than the grid asked for. The loaders run dry:
// each scene is entered with the window already closed, so it sets up and
// leaves.
class LoaderPictures : public screentest::PrivateFolderTest {
 protected:
  struct Request {
    std::string name;
    int cells, across, down, width, height;
  };
  static std::vector<Request>& requests() {
    static std::vector<Request> list;
    return list;
  }
  void TearDown() override {
    packImageDryRun = nullptr;
    PrivateFolderTest::TearDown();
  }
};

TEST_F(LoaderPictures, EveryRequestFitsTheManifest) {
  requests().clear();
  packImageDryRun = [](const PackImage& p) {
    requests().push_back({p.name, p.cells, p.across, p.down, p.width, p.height});
  };
  headless::RequestClose();
  for (int32_t scene = 0; scene <= 16; ++scene) {
    currentScene = scene;
    runScene();
  }
  // Every stage, and the empty boss's, with both ships and every plug-in.
  for (int stage = 1; stage <= 7; ++stage) {
    currentStage = stage;
    currentDifficulty = stage == 6 ? 6 : 2;
    shipType = stage % 2;
    shipPlugin = static_cast<uint8_t>(1 + stage % 4);
    currentScene = SceneNumber::Stage;
    runScene();
  }

  std::set<std::string> asked;
  for (const Request& r : requests()) {
    SCOPED_TRACE(r.name);
    asked.insert(r.name);
    const ManifestImage* m = nullptr;
    for (const ManifestImage& e : imageManifest())
      if (r.name == e.name) m = &e;
    if (m == nullptr) {
      ADD_FAILURE() << "not in the manifest";
      continue;
    }
    if (r.cells == 0) continue;  // the whole picture as one image
    EXPECT_EQ(r.width, m->cellW);
    EXPECT_EQ(r.height, m->cellH);
    EXPECT_LE(r.across, m->across);
    EXPECT_LE(r.down, m->down);
    EXPECT_LE(r.cells, r.across * r.down);
  }
  // The dry run reached the loaders of every part of the game.
  for (const char* name : {"TITLE_BAR.bmp", "VARNEHOLD.bmp", "GAMEOVER.bmp", "GETKEYWORD.bmp",
                           "RESULTNAME.bmp", "CRESULT_GET.bmp", "OBATTLE.bmp", "VSBACK3.bmp",
                           "VS_BACK.bmp", "QAV.bmp", "QAV3.bmp", "ZOHAR.bmp", "LOGION.bmp",
                           "BACK_HEX5.bmp", "MS7.bmp", "PS_SHOT2.bmp", "PS_ARROW.bmp",
                           "PS_SLASH.bmp", "PS_SBLOW1.bmp", "COMBOBONUS.bmp", "VSBACK.bmp",
                           "OPTION_HELP.bmp", "SETTING_HELP1.bmp"})
    EXPECT_EQ(asked.count(name), 1u) << name << " was never asked for";
}

const ManifestImage& entry(const char* name) {
  for (const ManifestImage& m : imageManifest())
    if (std::string(m.name) == name) return m;
  ADD_FAILURE() << name << " is not in the manifest";
  return imageManifest().front();
}

bool isBlack(Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// A picture the game draws opaque (no blend weight below 255 hides it, no
// transparent colour) shows every black pixel it has: one that is not a
// full rectangle needs an alpha companion that hides its black and is soft at
// the edges, or it shows as a black box.
TEST(Manifest, OpaqueShapesHaveSoftCompanions) {
  const char* opaque[] = {
      // stage: options, charging orbs, the body behind the stage 3 boss, arms,
      // wings, bouncing and falling shots, mines, blades, the blast wave, the
      // plug-in 1 shot
      "ZEPHANIAH_SUB.bmp", "ZEND2.bmp", "ZOAN2.bmp", "ZOAN.bmp", "ZOAN_SUB2.bmp", "ZWING.bmp",
      "LOGION.bmp", "ES_REFLECT.bmp", "ES_SRAIN.bmp", "ES_CMINE.bmp", "ES_EMIX.bmp",
      "HIT_WAVE.bmp", "PS_SHOT2.bmp",
      // menus: cursor, ornament, tunnel cells, frame, labels and signs drawn
      // unkeyed
      "CURSOR.bmp", "TWINGb.bmp", "MAINMENURIGHT.bmp", "VSBACK3.bmp", "C_BACK.bmp",
      "TITLE_BAR.bmp", "ENAME.bmp", "RESULTNAME.bmp", "RESULTNAME2.bmp", "CSCORE.bmp",
      "CRESULT_GET.bmp", "CRESULT_NEW.bmp", "SETTING_HELP1.bmp", "OPTION_HELP.bmp",
      "C_NUMBER.bmp", "SE_CONTENTS.bmp"};
  for (const char* name : opaque) {
    SCOPED_TRACE(name);
    const ManifestImage& m = entry(name);
    if (!m.alpha) {
      ADD_FAILURE() << "drawn opaque without a companion";
      continue;
    }
    Image picture = renderImage(m), alpha = renderAlpha(m);
    int blackShown = 0, soft = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        uint8_t a = alpha.get(x, y).r;
        if (isBlack(picture.get(x, y)) && a > 127) ++blackShown;
        if (a > 0 && a < 255) ++soft;
      }
    EXPECT_EQ(blackShown, 0);
    EXPECT_GT(soft, 0) << "hard edges";
  }
}

// The lit part of one cell of a picture, in picture cell coordinates.
struct LitBox {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // x1, y1 exclusive
  bool empty() const { return x1 < 0; }
};
// Only the pixels `counts` accepts, when given (e.g. a plate's white lettering).
LitBox litBox(const ManifestImage& m, int cell, bool (*counts)(Rgb) = nullptr) {
  Image picture = renderImage(m);
  LitBox box;
  int cx = (cell % m.across) * m.cellW, cy = (cell / m.across) * m.cellH;
  for (int y = 0; y < m.cellH; ++y)
    for (int x = 0; x < m.cellW; ++x)
      if (counts ? counts(picture.get(cx + x, cy + y)) : !isBlack(picture.get(cx + x, cy + y))) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
  return box;
}

// Text that the screens place at fixed points ends on the screen, and the help
// messages (drawn at (20, 455)) stay clear of the help cap at (0, 445).
TEST(Manifest, PlacedTextStaysOnScreenAndClearOfTheHelpCap) {
  struct Placed {
    const char* name;
    int cell, x, y;
  } placed[] = {
      {"SETTING_HELP1.bmp", 0, 20, 455}, {"SETTING_HELP1.bmp", 1, 20, 455},
      {"SETTING_HELP1.bmp", 2, 20, 455}, {"SETTING_HELP1.bmp", 3, 20, 455},
      {"OPTION_HELP.bmp", 0, 20, 455},   {"OPTION_HELP.bmp", 1, 20, 455},
      {"OPTION_HELP.bmp", 2, 20, 455},   {"GETKEYWORD.bmp", 0, 310, 170},
      {"GETKEYWORD.bmp", 1, 350, 240},   {"GETKEYWORD.bmp", 2, 60, 320},
  };
  const ManifestImage& cap = entry("HELP.bmp");
  for (const Placed& p : placed) {
    SCOPED_TRACE(std::string(p.name) + " cell " + std::to_string(p.cell));
    LitBox text = litBox(entry(p.name), p.cell);
    ASSERT_FALSE(text.empty());
    EXPECT_LE(p.x + text.x1, 640);
    EXPECT_LE(p.y + text.y1, 480);
    if (p.y == 455) {
      bool underCap = p.x + text.x0 < cap.cellW && p.y + text.y0 < 445 + cap.cellH;
      EXPECT_FALSE(underCap) << "text starts at x " << p.x + text.x0;
    }
  }
}

// A cell's "@dx,dy" ending moves its lettering, never out of its cell; any
// other '@' is text.
TEST(Manifest, CellTextsCarryTheirMovesAndKeepThemInTheCell) {
  const ManifestImage moved{"T.bmp", 1, 4, 60, 20, Look::Label, 0xFFFFFF,
                            "AB@3,-2|C@x|D@500,0", false};
  std::vector<CellText> cells = cellTexts(moved);
  ASSERT_EQ(cells.size(), 4u);
  struct Expected {
    const char* text;
    int dx, dy;
  } expected[] = {{"AB", 3, -2}, {"C@x", 0, 0}, {"D", 500, 0}, {"", 0, 0}};
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].text, expected[i].text);
    EXPECT_EQ(cells[i].dx, expected[i].dx);
    EXPECT_EQ(cells[i].dy, expected[i].dy);
  }
  const ManifestImage still{"T.bmp", 1, 4, 60, 20, Look::Label, 0xFFFFFF, "AB|C@x|D", false};
  LitBox a = litBox(moved, 0), b = litBox(still, 0);
  EXPECT_EQ(a.x0, b.x0 + 3);
  // Moved up by 2 as far as the label's box (from row 1) lets it.
  EXPECT_EQ(a.y0, std::max(b.y0 - 2, 1));
  // A move past the cell's edge stops at it.
  LitBox far = litBox(moved, 2);
  ASSERT_FALSE(far.empty());
  EXPECT_LE(far.x1, moved.cellW);
  EXPECT_GT(far.x0, litBox(still, 2).x0);
}

// Lettering the screens place beside other pictures stays clear of them: the
// options and versus menu labels start right of the cursor of their row, the
// volume arrows flank the label and the difficulty plate evenly, and the
// course result's new-best mark ends above the course total's digits.
TEST(Manifest, ScreenLetteringStandsClearOfWhatIsDrawnBesideIt) {
  const ManifestImage& cursor = entry("CURSOR.bmp");
  const int cursorEnd = litBox(cursor, 0).x1;
  const int cursorX[3] = {27, 38, 44};
  for (int row = 0; row < 3; ++row) {
    LitBox label = litBox(entry("OPTIONNAME.bmp"), row);
    ASSERT_FALSE(label.empty());
    EXPECT_GE(50 + label.x0, cursorX[row] + cursorEnd + 2) << "row " << row;
    EXPECT_LE(50 + label.x1, 50 + entry("OPTIONNAME.bmp").cellW) << "row " << row;
  }
  // The versus menu's plates start at x 205; its cursor stands at x 182 on
  // rows 0 and 2 and at 215 on rows 1 and 3.
  const int versusCursorX[4] = {182, 215, 182, 215};
  for (int row = 0; row < 4; ++row) {
    LitBox lettering = litBox(entry("VSMODENAME.bmp"), row, [](Rgb p) {
      return p.r == 255 && p.g == 255 && p.b == 255;
    });
    ASSERT_FALSE(lettering.empty());
    EXPECT_GE(205 + lettering.x0, versusCursorX[row] + cursorEnd + 2) << "versus row " << row;
  }
  const ManifestImage& names = entry("VOLUMENAME.bmp");
  LitBox label = litBox(names, 0), left = litBox(names, 1), right = litBox(names, 2);
  ASSERT_FALSE(label.empty() || left.empty() || right.empty());
  const int gapLeft = (415 + label.x0) - (390 + left.x1);
  const int gapRight = (505 + right.x0) - (415 + label.x1);
  EXPECT_GE(gapLeft, 10);
  EXPECT_GE(gapRight, 10);
  EXPECT_LE(std::abs(gapLeft - gapRight), 2);
  // The arrows keep level with the label on the volume rows (drawn 2 and 3
  // pixels lower than it).
  EXPECT_LE(std::abs((137 + left.y0) - (135 + label.y0)), 1);
  EXPECT_LE(std::abs((138 + right.y0) - (135 + label.y0)), 1);
  // The difficulty plate at x 410 lies between the arrows of its row.
  EXPECT_LE(390 + left.x1, 410);
  EXPECT_GE(505 + right.x0, 410 + entry("OBATTLE.bmp").cellW);
  // The course total's digits are drawn at y 367.
  EXPECT_LE(350 + sizeOf("CRESULT_NEW.bmp").h, 367 + litBox(entry("SCOREFONT2.bmp"), 0).y0);
}

// The winner banner's cells are drawn centred on places at uneven heights and
// spacings; its letters still read as two level lines, evenly spaced, a word
// gap before the player's number and the second line centred under the first.
TEST(Manifest, WinnerBannerLinesReadLevel) {
  struct Glyph {
    double x, y;  // centre on the screen
  };
  auto glyph = [](const char* name, int cell, int px, int py) {
    const ManifestImage& m = entry(name);
    LitBox b = litBox(m, cell);
    EXPECT_FALSE(b.empty()) << name << " cell " << cell;
    return Glyph{px - m.cellW / 2 + (b.x0 + b.x1) / 2.0, py - m.cellH / 2 + (b.y0 + b.y1) / 2.0};
  };
  const int places[7][2] = {{180, 175}, {225, 175}, {265, 190}, {320, 190},
                            {375, 190}, {425, 190}, {475, 175}};
  Glyph first[8];
  for (int i = 0; i < 7; ++i) first[i] = glyph("VSWIN.bmp", i, places[i][0], places[i][1]);
  first[7] = glyph("VSWIN.bmp", 7, places[6][0], places[6][1]);  // player 2 won
  for (int i = 1; i < 8; ++i) EXPECT_LE(std::abs(first[i].y - first[0].y), 1.0) << "cell " << i;
  const double step = first[1].x - first[0].x;
  EXPECT_GE(step, 30);
  for (int i = 2; i < 6; ++i)
    EXPECT_LE(std::abs(first[i].x - first[i - 1].x - step), 1.0) << "cell " << i;
  EXPECT_GT(first[6].x - first[5].x, step + 10);
  EXPECT_LE(std::abs(first[7].x - first[6].x), 1.0);

  const int second[3][2] = {{256, 287}, {320, 292}, {370, 291}};
  Glyph win[3];
  for (int j = 0; j < 3; ++j) win[j] = glyph("VSWIN2.bmp", j, second[j][0], second[j][1]);
  EXPECT_LE(std::abs(win[1].y - win[0].y), 1.0);
  EXPECT_LE(std::abs(win[2].y - win[0].y), 1.0);
  EXPECT_LE(std::abs((win[1].x - win[0].x) - (win[2].x - win[1].x)), 1.0);
  EXPECT_LE(std::abs(win[1].x - (first[0].x + first[6].x) / 2), 3.0);
  EXPECT_GE(win[0].y - first[0].y, 60);
}

double luminance(Rgb p) { return 0.3 * p.r + 0.59 * p.g + 0.11 * p.b; }

// The extra stage adds its backdrop (the sparks and the overlay, at weight
// 150) under every shot of its fight, and the sparks never leave the screen:
// the brightest light it adds stays at most half as bright as the middle of
// the dimmest shot, so every shot stands out from it.
TEST(Manifest, ExtraStageBackdropStaysFainterThanItsShots) {
  double backdrop = 0;
  for (const char* name : {"MS7.bmp", "BACK_EX.bmp"}) {
    Image picture = renderImage(entry(name));
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        backdrop = std::max(backdrop, luminance(picture.get(x, y)) * 150.0 / 255.0);
  }
  const char* shots[] = {"ES_GUNG.bmp",    "ES_SQSHOT.bmp",  "ES_SDRAIN.bmp",  "ES_DIVINE.bmp",
                         "ES_PREV.bmp",    "ES_NORMAL2.bmp", "ES_SGARDEN.bmp", "ES_FIRE.bmp",
                         "ES_ICEEDGE.bmp", "ES_BINSTALL.bmp"};
  for (const char* name : shots) {
    const ManifestImage& m = entry(name);
    Image picture = renderImage(m);
    double middle = 0;
    for (int y = m.cellH / 2 - 2; y <= m.cellH / 2 + 2; ++y)
      for (int x = m.cellW / 2 - 2; x <= m.cellW / 2 + 2; ++x)
        middle = std::max(middle, luminance(picture.get(x, y)));
    EXPECT_LE(2 * backdrop, middle) << name;
  }
}

// The small digits keep clear of what follows them: the combo bonus values,
// drawn with their last digit's cell at x 626, end 5 pixels or more before
// the screen's edge, and the plus and minus signs of the ship settings, drawn
// 5 pixels before the first digit of a difference, end before it.
TEST(Manifest, SmallDigitsEndClearOfWhatFollows) {
  const ManifestImage& digits = entry("C_NUMBER.bmp");
  for (int d = 0; d <= 9; ++d) {
    LitBox glyph = litBox(digits, d);
    ASSERT_FALSE(glyph.empty()) << d;
    EXPECT_LE(626 + glyph.x1, 640 - 5) << "digit " << d;
  }
  for (int sign : {11, 12}) {
    LitBox glyph = litBox(digits, sign);
    ASSERT_FALSE(glyph.empty()) << sign;
    EXPECT_LE(glyph.x1, 5) << "cell " << sign;
  }
}

// Labels that stand beside a number of the score font start level with its
// digits (within 3 pixels), on the records and the stage result screens.
TEST(Manifest, LabelsStandLevelWithTheirNumbers) {
  struct Beside {
    const char* name;
    int cell, labelY, numberY;
  } beside[] = {
      // records
      {"RESULTNAME.bmp", 2, 80, 79},
      {"RESULTNAME.bmp", 4, 76, 79},
      {"RESULTNAME.bmp", 5, 116, 119},
      {"RESULTNAME.bmp", 7, 116, 119},
      {"RESULTNAME.bmp", 11, 73, 79},
      {"RESULTNAME.bmp", 9, 73, 79},
      {"RESULTNAME.bmp", 13, 113, 119},
      {"RESULTNAME2.bmp", 0, 156, 174},
      {"RESULTNAME2.bmp", 1, 156, 174},
      // stage result, a row at y 78: its label at y + 2, its small label at
      // y - 1, its digits at y + 3; the total's label at 417, digits at 425
      {"RESULTNAME.bmp", 14, 417, 425},
  };
  const int digitTop = litBox(entry("SCOREFONT2.bmp"), 0).y0;
  auto check = [digitTop](const char* name, int cell, int labelY, int numberY) {
    LitBox label = litBox(entry(name), cell);
    ASSERT_FALSE(label.empty());
    EXPECT_LE(std::abs(labelY + label.y0 - (numberY + digitTop)), 3) << name << " cell " << cell;
  };
  for (const Beside& b : beside) check(b.name, b.cell, b.labelY, b.numberY);
  for (int cell = 0; cell <= 7; ++cell) check("RESULTNAME.bmp", cell, 80, 81);
  for (int cell = 9; cell <= 13; ++cell) check("RESULTNAME.bmp", cell, 77, 81);
}

// Lettering drawn over the lower pictures of a screen stands clear of their
// lines: each record stands above the lit part of the bar under it, and the
// ship settings' current choice (at (30, 127)) on a plain shade of the plate
// under it (at (35, 117)), which no line runs through.
TEST(Manifest, LetteringStaysOffTheBarsAndPlatesUnderIt) {
  const LitBox shelf = litBox(entry("TRAILBAR.bmp"), 0);
  ASSERT_FALSE(shelf.empty());
  struct Lettering {
    const char* name;
    int cell, y, barY;
  } records[] = {
      {"RESULTNAME.bmp", 2, 80, 85},    {"RESULTNAME.bmp", 4, 76, 85},
      {"RESULTNAME.bmp", 11, 73, 85},   {"RESULTNAME.bmp", 9, 73, 85},
      {"SCOREFONT2.bmp", 8, 79, 85},    {"RESULTNAME.bmp", 5, 116, 125},
      {"RESULTNAME.bmp", 7, 116, 125},  {"RESULTNAME.bmp", 13, 113, 125},
      {"SCOREFONT2.bmp", 8, 119, 125},  {"RESULTNAME2.bmp", 0, 156, 180},
      {"RESULTNAME2.bmp", 1, 156, 180}, {"RESULTNAME.bmp", 9, 168, 180},
      {"SCOREFONT2.bmp", 8, 174, 180},
  };
  for (const Lettering& l : records) {
    LitBox text = litBox(entry(l.name), l.cell);
    ASSERT_FALSE(text.empty());
    EXPECT_LE(l.y + text.y1, l.barY + shelf.y0) << l.name << " cell " << l.cell << " at y " << l.y;
  }

  const ManifestImage& plates = entry("SE_CONTENTS.bmp");
  ASSERT_TRUE(plates.alpha);
  Image plate = renderImage(plates), cover = renderAlpha(plates);
  const int plateTop = 4 * plates.cellH;  // cell 4
  for (const char* name : {"STYLE.bmp", "FRAME.bmp", "PLUGIN.bmp"}) {
    const ManifestImage& choices = entry(name);
    for (int cell = 0; cell < choices.down; ++cell) {
      LitBox text = litBox(choices, cell);
      if (text.empty()) continue;
      double brightest = 0;
      for (int y = std::max(text.y0 + 10, 0); y < std::min(text.y1 + 10, plates.cellH); ++y)
        for (int x = std::max(text.x0 - 5, 0); x < std::min(text.x1 - 5, plates.cellW); ++x)
          brightest = std::max(brightest, luminance(plate.get(x, plateTop + y)) *
                                              cover.get(x, plateTop + y).r / 255.0);
      EXPECT_LE(brightest, 16.0) << name << " cell " << cell;
    }
  }
}

// The versus status labels are drawn where the gauges and the life bars
// start: they stand beside the bars, never over them.
TEST(Manifest, VersusLabelsStayOffTheBars) {
  struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive
  };
  const Box bars[] = {
      {100, 445, 407, 453},  // player 1's life, 300 lines slanted 7 pixels
      {107, 465, 200, 471},  // player 1's gauges, 90 lines slanted 3 pixels
      {211, 465, 304, 471},
      {316, 465, 409, 471},
      {233, 23, 540, 31},  // player 2's life
      {438, 5, 531, 11},   // player 2's gauges
      {334, 5, 427, 11},
      {230, 5, 323, 11},
  };
  struct Placed {
    int cell, x, y;
  } labels[] = {{3, 109, 440}, {3, 505, 23}, {0, 100, 460}, {1, 204, 460},
                {2, 309, 460}, {0, 512, 5},  {1, 407, 5},   {2, 302, 5}};
  for (const Placed& p : labels) {
    LitBox text = litBox(entry("VSSTATE.bmp"), p.cell);
    ASSERT_FALSE(text.empty());
    Box shown{p.x + text.x0, p.y + text.y0, p.x + text.x1, p.y + text.y1};
    EXPECT_LE(shown.y1, 480);
    for (const Box& bar : bars) {
      bool over = shown.x0 < bar.x1 && bar.x0 < shown.x1 && shown.y0 < bar.y1 && bar.y0 < shown.y1;
      EXPECT_FALSE(over) << "cell " << p.cell << " at (" << p.x << ", " << p.y << ") over the bar at ("
                         << bar.x0 << ", " << bar.y0 << ")";
    }
  }
  // The mark of an exhausted gauge is drawn over it (player 1's at y 460,
  // player 2's at y 0, 5 rows above the gauge): it covers the gauge's rows
  // wherever its lettering stands.
  const ManifestImage& mark = entry("VSBREAK.bmp");
  Image picture = renderImage(mark);
  for (int cell = 0; cell < mark.down; ++cell) {
    LitBox text = litBox(mark, cell);
    ASSERT_FALSE(text.empty());
    int open = 0;
    for (int y = 5; y < 11; ++y)
      for (int x = text.x0; x < text.x1; ++x) open += isBlack(picture.get(x, cell * mark.cellH + y));
    EXPECT_EQ(open, 0) << "the gauge shows through the mark's cell " << cell;
  }
}

// The tension dial's picture ends at the screen's right and bottom edges: the
// dial ends inside it, and its arc spans the needle's sweep (250 to 380
// degrees about (81, 81), 0 pointing up).
TEST(Manifest, TensionDialEndsInsideItsPicture) {
  const ManifestImage& m = entry("TMETER.bmp");
  LitBox lit = litBox(m, 0);
  EXPECT_LE(lit.x1, m.cellW - 3);
  EXPECT_LE(lit.y1, m.cellH - 3);
  Image picture = renderImage(m);
  for (int degrees : {250, 290, 337, 380}) {
    const double a = degrees * 3.14159265358979 / 180.0;
    bool reached = false;
    for (int r = 60; r <= 80 && !reached; ++r) {
      int x = 81 + int(std::lround(r * std::sin(a))), y = 81 - int(std::lround(r * std::cos(a)));
      reached = !isBlack(picture.get(x, y));
    }
    EXPECT_TRUE(reached) << degrees << " degrees";
  }
  // The score is written in white over the needle's hub.
  const ManifestImage& needle = entry("THAND.bmp");
  Image hand = renderImage(needle);
  int white = 0;
  for (int y = needle.cellH / 2 - 3; y <= needle.cellH / 2 + 3; ++y)
    for (int x = needle.cellW / 2 - 3; x <= needle.cellW / 2 + 3; ++x) {
      Rgb p = hand.get(x, y);
      white += std::min({p.r, p.g, p.b}) >= 160;
    }
  EXPECT_EQ(white, 0) << "pixels of the hub as white as the score";
}

// The title's glow is drawn blended over the whole screen: its companion fades
// it out smoothly (no edge cuts through what lies under it), to nothing well
// inside the screen.
TEST(Manifest, TitleGlowFadesOutInsideTheScreen) {
  const ManifestImage& m = entry("TITLE_RIGHT.bmp");
  ASSERT_TRUE(m.alpha);
  Image alpha = renderAlpha(m);
  int peak = 0, nearEdge = 0, steepest = 0;
  for (int y = 0; y < alpha.height(); ++y)
    for (int x = 0; x < alpha.width(); ++x) {
      int a = alpha.get(x, y).r;
      peak = std::max(peak, a);
      if (x < 24 || y < 24 || x >= alpha.width() - 24 || y >= alpha.height() - 24)
        nearEdge = std::max(nearEdge, a);
      if (x + 1 < alpha.width()) steepest = std::max(steepest, std::abs(a - alpha.get(x + 1, y).r));
      if (y + 1 < alpha.height()) steepest = std::max(steepest, std::abs(a - alpha.get(x, y + 1).r));
    }
  EXPECT_GT(peak, 200);
  EXPECT_EQ(nearEdge, 0);
  EXPECT_LE(steepest, 8);
}

// Hue in degrees (0 to 360) and whether a colour has one worth naming.
double hueOf(Rgb c, bool* grey) {
  int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  *grey = hi - lo < 40;
  if (hi == lo) return 0.0;
  double d = hi - lo, h;
  if (hi == c.r) h = std::fmod((c.g - c.b) / d, 6.0);
  else if (hi == c.g) h = (c.b - c.r) / d + 2.0;
  else h = (c.r - c.g) / d + 4.0;
  return std::fmod(60.0 * h + 360.0, 360.0);
}

// What can hit the ship stands out on its stage's background: a quarter or
// more of every cell's hit box is lit at half brightness or more, and its
// hottest pixel there is near white or of a hue well away from the
// background's colours.
TEST(Manifest, BulletsStandOutOnTheirStagesBackgrounds) {
  struct Bullet {
    const char* name;
    int boxW, boxH;  // hit box, centred on the picture
  };
  struct Stage {
    std::vector<const char*> background;
    std::vector<Bullet> bullets;
  };
  const Stage stages[] = {
      {{"BACK_HEX1.bmp", "BACK_HEX1_b.bmp"},
       {{"ES_NORMAL1.bmp", 10, 10}, {"ES_HLANCE.bmp", 10, 10}, {"ES_PREV.bmp", 10, 10},
        {"ES_PTERR.bmp", 18, 18}}},
      {{"BACK_HEX2.bmp", "BACK_HEX2_b.bmp"},
       {{"ES_NORMAL2.bmp", 10, 10}, {"ES_SPIN2.bmp", 8, 8}, {"ES_FIRE.bmp", 20, 20},
        {"ES_BTSPEC.bmp", 20, 20}}},
      {{"BACK_HEX3.bmp", "BACK_HEX3_b.bmp"},
       {{"ES_ICEROCK.bmp", 7, 7}, {"ES_ICERIGHT.bmp", 7, 7}, {"ES_SDROP.bmp", 25, 25},
        {"ES_ICEEDGE.bmp", 25, 50}}},
      {{"BACK_HEX4.bmp", "BACK_HEX4_b.bmp"},
       {{"ES_NORMAL4.bmp", 5, 5}, {"ES_ESTRIKE.bmp", 5, 5}, {"ES_REFLECT.bmp", 15, 15},
        {"ES_SRAIN.bmp", 15, 35}}},
      {{"BACK_HEX5.bmp", "BACK_HEX5_b.bmp"},
       {{"ES_NORMAL5.bmp", 10, 10}, {"ES_DIABOLOS.bmp", 15, 15}, {"ES_BINSTALL.bmp", 15, 15}}},
      {{"MS7.bmp", "BACK_EX.bmp"},
       {{"ES_SQSHOT.bmp", 25, 25}, {"ES_SDRAIN.bmp", 20, 20}, {"ES_GUNG.bmp", 10, 10},
        {"ES_SGARDEN.bmp", 10, 10}, {"ES_FIRE.bmp", 20, 20}, {"ES_PREV.bmp", 10, 10},
        {"ES_BINSTALL.bmp", 15, 15}, {"ES_ICEEDGE.bmp", 25, 50}}},
  };
  for (size_t s = 0; s < std::size(stages); ++s) {
    std::vector<double> hues;
    for (const char* name : stages[s].background) {
      Image picture = renderImage(entry(name));
      Rgb brightest;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          Rgb p = picture.get(x, y);
          if (std::max({p.r, p.g, p.b}) > std::max({brightest.r, brightest.g, brightest.b}))
            brightest = p;
        }
      bool grey = false;
      hues.push_back(hueOf(brightest, &grey));
    }
    for (const Bullet& b : stages[s].bullets) {
      const ManifestImage& m = entry(b.name);
      Image picture = renderImage(m);
      for (int cell = 0; cell < m.across * m.down; ++cell) {
        SCOPED_TRACE(std::string(b.name) + " cell " + std::to_string(cell) + " on stage " +
                     std::to_string(s + 1));
        int cx = (cell % m.across) * m.cellW, cy = (cell / m.across) * m.cellH;
        int w = std::min(b.boxW, m.cellW), h = std::min(b.boxH, m.cellH);
        int x0 = cx + (m.cellW - w) / 2, y0 = cy + (m.cellH - h) / 2;
        int lit = 0;
        Rgb hottest;
        for (int y = y0; y < y0 + h; ++y)
          for (int x = x0; x < x0 + w; ++x) {
            Rgb p = picture.get(x, y);
            lit += std::max({p.r, p.g, p.b}) >= 128;
            if (p.r + p.g + p.b > hottest.r + hottest.g + hottest.b) hottest = p;
          }
        EXPECT_GE(lit * 4, w * h) << "dim over its hit box: " << lit << " of " << w * h << " lit";
        bool white = std::min({hottest.r, hottest.g, hottest.b}) >= 200, grey = false;
        double hue = hueOf(hottest, &grey);
        double nearest = 180.0;
        for (double bg : hues) {
          double d = std::abs(hue - bg);
          nearest = std::min(nearest, std::min(d, 360.0 - d));
        }
        EXPECT_TRUE(white || (!grey && nearest >= 40.0))
            << "hottest (" << int(hottest.r) << ", " << int(hottest.g) << ", " << int(hottest.b)
            << ") is " << nearest << " degrees from the background";
      }
    }
  }
}

// The ship settings, options, records, course result and versus menu screens
// draw the menu backdrop every frame without clearing the screen, so its
// sheet, added at weight 150 as it drifts, lands on what the frames before
// left. Over a full crossing of the sheets the screen must not wash out to
// white.
class MenuBackdropData : public StageDataTest {};

// Those screens rely on the backdrop to cover the last frame: eight frames of
// it drawn over a white screen and over a black one leave no trace of either.
TEST_F(MenuBackdropData, CoversWhatTheFramesBeforeLeft) {
  auto screenAfterEightFrames = [](uint32_t under) {
    DrawRectangle(0, 0, 640, 480, under, 1);
    EXPECT_EQ(headless::Pixel(320, 240), under & 0xFFFFFF);
    MenuBackdrop backdrop;
    backdrop.load();
    for (int frame = 0; frame < 8; ++frame) backdrop.drawFrame(0);
    const uint32_t* screen = headless::BackBuffer();
    return std::vector<uint32_t>(screen, screen + 640 * 480);
  };
  std::vector<uint32_t> overWhite = screenAfterEightFrames(ScreenColorFromRgb(255, 255, 255));
  std::vector<uint32_t> overBlack = screenAfterEightFrames(ScreenColorFromRgb(0, 0, 0));
  int worst = 0, worstAt = 0;
  for (int i = 0; i < 640 * 480; ++i)
    for (int shift : {0, 8, 16}) {
      int d = std::abs(int((overWhite[size_t(i)] >> shift) & 0xFF) -
                       int((overBlack[size_t(i)] >> shift) & 0xFF));
      if (d > worst) {
        worst = d;
        worstAt = i;
      }
    }
  EXPECT_LT(worst, 255 * 5 / 100) << "at (" << worstAt % 640 << ", " << worstAt / 640 << ")";
}

// The first sheet is drawn opaque; the frame's border over it looks as it
// does beside it, with no edge where the sheet ends.
TEST_F(MenuBackdropData, FrameBorderLooksTheSameOverTheSheet) {
  MenuBackdrop backdrop;
  backdrop.load();
  ClearScreen();
  // After 100 frames the opaque sheet was last drawn over x 165 to 494, the
  // added one over x 602 and beyond.
  for (int frame = 0; frame < 100; ++frame) backdrop.drawFrame(0);
  for (int y : {16, 20, 24, 456, 460, 464}) {
    uint32_t beside = headless::Pixel(100, y), over = headless::Pixel(300, y);
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(int((beside >> shift) & 0xFF) - int((over >> shift) & 0xFF)), 2)
          << "row " << y;
  }
}

TEST_F(MenuBackdropData, SheetsPiledUpWithoutClearingStayClearOfWhite) {
  MenuBackdrop backdrop;
  backdrop.load();
  ClearScreen();
  double worst = 0;
  for (int frame = 1; frame <= 720; ++frame) {
    backdrop.drawFrame(0);
    if (frame % 24 != 0) continue;
    const uint32_t* screen = headless::BackBuffer();
    int white = 0;
    for (int i = 0; i < 640 * 480; ++i) {
      uint32_t p = screen[i];
      white += ((p >> 16) & 0xFF) >= 230 && ((p >> 8) & 0xFF) >= 230 && (p & 0xFF) >= 230;
    }
    worst = std::max(worst, white / (640.0 * 480.0));
  }
  EXPECT_LT(worst, 0.03);
}

// Every image goes through the real archive reader and image loader with the
// grid its manifest row gives: each cell is made, with the cell size.
TEST(Manifest, EveryImageLoadsThroughTheArchiveWithItsGrid) {
  TempDir dir;
  auto entries = buildPackEntries();
  ASSERT_TRUE(writeWholeFile(dir.file("pack.dat"), buildPack(entries)));
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  PackArchive archive;
  ASSERT_TRUE(archive.readDirectory(dir.file("pack.dat").c_str()));
  std::string path = dir.file("pack.dat");
  archive.path = path.c_str();
  archive.reopen();
  for (const ManifestImage& m : imageManifest()) {
    SCOPED_TRACE(m.name);
    int count = m.across * m.down;
    std::vector<int> cells(size_t(count), 0);
    archive.loadDividedGraphs(m.name, count, m.across, m.down, m.cellW, m.cellH, cells.data());
    for (int h : cells) {
      ASSERT_GT(h, 0);
      int w = 0, ht = 0;
      GetGraphDimensions(h, &w, &ht);
      EXPECT_EQ(w, m.cellW);
      EXPECT_EQ(ht, m.cellH);
    }
    char companion[20];
    packCompanionName(m.name, companion);
    EXPECT_EQ(companion[0] != '\0' && archive.find(companion) != 0, m.alpha);
    ReleaseAllGraphs();
  }
  archive.closeFile();
  EndLibrary();
}

TEST(DataSet, MakesEverythingOnceAndKeepsThePlayersFiles) {
  TempDir dir;
  bool skipped = true;
  std::string error;
  ASSERT_TRUE(makeDataSet(dir.path, false, &skipped, &error)) << error;
  EXPECT_FALSE(skipped);

  // save.dat opens as valid with the first settings.
  {
    ScopedChdir cd(dir.path);
    SaveFile save;
    ASSERT_TRUE(save.open());
    int v = 0;
    save.readWord(&v, 4 * SaveWord::DifficultySetting);
    EXPECT_EQ(v, 2);
    save.readWord(&v, 4 * SaveWord::SeVolume);
    EXPECT_EQ(v, 10000);
  }
  // key.conf holds sixteen nonzero masks.
  int32_t masks[16] = {};
  parseKeyConf(readText(dir.file("key.conf")).c_str(), masks);
  for (int32_t m : masks) EXPECT_NE(m, 0);
  // The lists name files that exist: ten music loops, nine effects.
  struct List {
    const char* file;
    size_t lines;
    const char* magic;
  } lists[] = {{"music/music.txt", 10, "OggS"}, {"sound/sound.txt", 9, "RIFF"}};
  for (const List& l : lists) {
    std::istringstream in(readText(dir.file(l.file)));
    std::string line;
    size_t count = 0;
    while (std::getline(in, line)) {
      ++count;
      std::string body = readText(dir.file(line));
      EXPECT_EQ(body.substr(0, 4), l.magic) << line;
      EXPECT_GT(body.size(), 1000u) << line;
    }
    EXPECT_EQ(count, l.lines) << l.file;
  }
  EXPECT_TRUE(fs::exists(dir.file("QR.bmp")));

  // A second run finds it up to date; a stale stamp remakes it, keeping save.dat.
  ASSERT_TRUE(makeDataSet(dir.path, false, &skipped, &error));
  EXPECT_TRUE(skipped);
  std::vector<uint8_t> played = firstSaveFile();
  played[40] ^= 0xFF;
  writeWholeFile(dir.file("save.dat"), played);
  writeWholeFile(dir.file(kDataSetStamp), std::string("old\n"));
  fs::remove(dir.file("pack.dat"));
  ASSERT_TRUE(makeDataSet(dir.path, false, &skipped, &error));
  EXPECT_FALSE(skipped);
  EXPECT_TRUE(fs::exists(dir.file("pack.dat")));
  std::vector<uint8_t> kept;
  readWholeFile(dir.file("save.dat"), &kept);
  EXPECT_EQ(kept, played);
}

TEST(PackTool, PacksListsAndExtracts) {
  TempDir dir;
  fs::create_directories(dir.file("in"));
  std::vector<uint8_t> big(5000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  writeWholeFile(dir.file("in/B.bmp"), big);
  writeWholeFile(dir.file("in/A_a.bmp"), std::string("alpha"));
  ToolRun made = runTool("qav2-pack " + dir.file("p.dat") + " " + dir.file("in"));
  ASSERT_EQ(made.status, 0) << made.out;
  ToolRun listed = runTool("qav2-pack --list " + dir.file("p.dat"));
  ASSERT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("2 entries"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("5000"), std::string::npos);
  EXPECT_NE(listed.out.find("A_a.bmp"), std::string::npos);
  ToolRun out = runTool("qav2-pack --extract " + dir.file("p.dat") + " " + dir.file("out"));
  ASSERT_EQ(out.status, 0) << out.out;
  std::vector<uint8_t> back;
  readWholeFile(dir.file("out/B.bmp"), &back);
  EXPECT_EQ(back, big);

  writeWholeFile(dir.file("in/A_NAME_OF_TWENTY_C.bmp"), std::string("x"));
  EXPECT_EQ(runTool("qav2-pack " + dir.file("q.dat") + " " + dir.file("in")).status, 1);
  writeWholeFile(dir.file("bad.dat"), std::string("\x09\0\0\0", 4));
  ToolRun bad = runTool("qav2-pack --list " + dir.file("bad.dat"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("damaged"), std::string::npos);
}

TEST(SaveTool, WritesAValidFileAndShowsEveryWord) {
  TempDir dir;
  ASSERT_EQ(runTool("qav2-save " + dir.file("save.dat")).status, 0);
  ToolRun shown = runTool("qav2-save --show " + dir.file("save.dat"));
  EXPECT_EQ(shown.status, 0);
  for (int w = 0; w < SaveWord::Count; ++w)
    EXPECT_NE(shown.out.find(saveWordName(w)), std::string::npos) << w;
  EXPECT_NE(shown.out.find("valid"), std::string::npos);
  EXPECT_NE(shown.out.find("10000"), std::string::npos);

  std::vector<uint8_t> bytes;
  readWholeFile(dir.file("save.dat"), &bytes);
  bytes[50] ^= 4;
  writeWholeFile(dir.file("save.dat"), bytes);
  ToolRun broken = runTool("qav2-save --show " + dir.file("save.dat"));
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("not valid"), std::string::npos);
}

}  // namespace
