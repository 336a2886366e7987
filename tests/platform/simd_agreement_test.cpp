// The compositor's row loops exist for the plain instruction set, for AVX2
// and for AVX2 with AVX-512's registers; all must write the same bytes for
// every blend variant, filter, key and mirror, including the partial blocks
// at the ends of rows.
#include "platform/fixture.h"
#include "platform/kernels.h"

namespace {

using SimdAgreement = Headless;
using plat::kern::Isa;

TEST_F(SimdAgreement, PlainAndAvx2BuildsDrawTheSameBytes) {
  std::vector<uint32_t> px(23 * 31);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = (i % 7 == 0) ? 0xFF000000u : (0x30000000u * (i % 5 + 1)) | ((i * 2654435761u) >> 8);
  GraphHandle h = Make(23, 31, px);
  for (auto& p : px) p |= 0xFF000000u;
  GraphHandle opaque = Make(23, 31, px);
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
    // Adding an opaque image at full weight takes a path of its own.
    SetBlendMode(2, 255);
    DrawGraphAt(200, 300, opaque, keyed);
    DrawGraphMirrored(190, 320, opaque, keyed);
  };
  for (int filter : {0, 1})
    for (int mode : {0, 1, 2})
      for (int keyed : {0, 1})
        for (int bright : {255, 90}) {
          draw(filter, mode, keyed, bright);
          std::vector<uint32_t> wide(headless::BackBuffer(), headless::BackBuffer() + 640 * 480);
          for (Isa isa : {Isa::Avx2, Isa::Plain}) {
            plat::kern::LimitIsa(isa);
            draw(filter, mode, keyed, bright);
            plat::kern::LimitIsa(Isa::Avx512);
            EXPECT_TRUE(std::equal(wide.begin(), wide.end(), headless::BackBuffer()))
                << "isa " << static_cast<int>(isa) << " filter " << filter << " mode " << mode
                << " keyed " << keyed << " bright " << bright;
          }
        }
}

// The rows of a scaled or rotated draw are also laid out four at a time on
// AVX2; at angles and scales whose row limits land exactly on whole pixels
// both layouts must still pick the same pixels and coordinates.
TEST_F(SimdAgreement, RowLimitsAgreeAtExactAnglesAndScales) {
  std::vector<uint32_t> px(16 * 10);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305);
  const GraphHandle h = Make(16, 10, px);
  const double pi = 3.14159265358979323846;
  for (int filter : {0, 1}) {
    SetDrawFilter(filter);
    auto draw = [&]() {
      Fill(0);
      int y = 12;
      // 17/16 and 9/16 put the image's edges on pixel centres.
      for (double scale : {0.5, 1.0, 2.0, 3.0, 1.0 / 3, 1.0625, 0.5625})
        for (double angle : {pi / 2, pi, -pi / 2, pi / 4, 3 * pi / 4, 1e-9, 0.0, 2.2}) {
          for (int x = 12; x < 640; x += 45) DrawGraphRotated(x + y % 3, y, scale, angle, h, 0, x % 2);
          y += 8;
        }
      return std::vector<uint32_t>(headless::BackBuffer(), headless::BackBuffer() + 640 * 480);
    };
    const std::vector<uint32_t> wide = draw();
    for (Isa isa : {Isa::Avx2, Isa::Plain}) {
      plat::kern::LimitIsa(isa);
      const std::vector<uint32_t> narrow = draw();
      plat::kern::LimitIsa(Isa::Avx512);
      EXPECT_TRUE(wide == narrow) << "isa " << static_cast<int>(isa) << " filter " << filter;
    }
  }
}

}  // namespace
