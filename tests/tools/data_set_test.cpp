// The placeholder data set and the three tools, run as the players and the
// team run them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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
      // menus: cursor, ornament, tunnel cells, frame, labels drawn unkeyed
      "CURSOR.bmp", "TWINGb.bmp", "MAINMENURIGHT.bmp", "VSBACK3.bmp", "C_BACK.bmp",
      "TITLE_BAR.bmp", "ENAME.bmp", "RESULTNAME.bmp", "RESULTNAME2.bmp", "CSCORE.bmp",
      "CRESULT_GET.bmp", "SETTING_HELP1.bmp", "OPTION_HELP.bmp"};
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
LitBox litBox(const ManifestImage& m, int cell) {
  Image picture = renderImage(m);
  LitBox box;
  int cx = (cell % m.across) * m.cellW, cy = (cell / m.across) * m.cellH;
  for (int y = 0; y < m.cellH; ++y)
    for (int x = 0; x < m.cellW; ++x)
      if (!isBlack(picture.get(cx + x, cy + y))) {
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

// The ship settings, records, course result and versus menu screens draw the
// menu backdrop every frame without clearing the screen, so its sheet, added
// at weight 150 as it drifts, piles up on what the frames before left. Over a
// full crossing of the sheets the screen must not wash out to white.
class MenuBackdropData : public StageDataTest {};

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
