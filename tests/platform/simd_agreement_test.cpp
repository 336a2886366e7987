// The compositor's row loops exist for the plain instruction set and for
// AVX2; both must write the same bytes for every blend variant, filter, key
// and mirror, including the partial blocks at the ends of rows.
#include "platform/fixture.h"
#include "platform/kernels.h"

namespace {

using SimdAgreement = Headless;

TEST_F(SimdAgreement, PlainAndAvx2BuildsDrawTheSameBytes) {
  std::vector<uint32_t> px(23 * 31);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = (i % 7 == 0) ? 0xFF000000u : (0x30000000u * (i % 5 + 1)) | ((i * 2654435761u) >> 8);
  GraphHandle h = Make(23, 31, px);
  auto draw = [&](int filter, int mode, int keyed, int bright) {
    SetDrawFilter(filter);
    SetBlendMode(mode, 200);
    SetDrawBrightness(255, bright, 255);
    Fill(0x102030);
    DrawGraphRotated(100, 100, 1.3, 0.7, h, keyed, 0);
    DrawGraphRotated(300, 100, 0.6, -2.0, h, keyed, 1);
    DrawGraphQuad(400, 200, 470, 210, 460, 300, 390, 280, h, keyed);
    DrawGraphAt(10, 10, h, keyed);
    DrawGraphMirrored(50, 10, h, keyed);
    DrawGraphPart(630, 470, 3, 2, 17, 19, h, keyed, 1);
  };
  for (int filter : {0, 1})
    for (int mode : {0, 1, 2})
      for (int keyed : {0, 1})
        for (int bright : {255, 90}) {
          draw(filter, mode, keyed, bright);
          std::vector<uint32_t> wide(headless::BackBuffer(), headless::BackBuffer() + 640 * 480);
          plat::kern::AllowAvx2(false);
          draw(filter, mode, keyed, bright);
          plat::kern::AllowAvx2(true);
          EXPECT_TRUE(std::equal(wide.begin(), wide.end(), headless::BackBuffer()))
              << "filter " << filter << " mode " << mode << " keyed " << keyed << " bright "
              << bright;
        }
}

}  // namespace
