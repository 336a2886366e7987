// One frame of the heaviest load the game makes on the compositor: a
// full-screen opaque backdrop, 800 additive 25 x 25 sprites, 300 alpha
// 20 x 35 sprites, 100 additive rotated bilinear 80 x 80 images, 20 rotated
// 160 x 160 ones and 600 one-pixel slanted lines. Goal: median <= 2 ms.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image.h"
#include "platform/kernels.h"
#include "platform/platform.h"

namespace {

// An opaque image from 0xRRGGBB pixels, passed through the BMP decoder.
GraphHandle Make(int w, int h, uint32_t (*colour)(int x, int y, int w, int h)) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y, w, h);
      img.set(x, y, Rgb{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  std::vector<uint8_t> bmp = img.toBmp();
  return LoadGraphFromMemory(bmp.data(), static_cast<int>(bmp.size()), nullptr, 0, 1, 0);
}

uint32_t Backdrop(int x, int y, int, int) {
  return 0xFF000000u | ((x & 255) << 16) | ((y & 255) << 8) | ((x ^ y) & 255);
}
// Round shapes on the black colour key.
uint32_t Ball(int x, int y, int w, int h) {
  int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
  return dx * dx + dy * dy < w * h ? 0xFF80C0FFu - static_cast<uint32_t>(x) : 0xFF000000u;
}

struct Frame {
  GraphHandle backdrop, spark, bullet, glow, big;
  Frame() {
    headless::Enable(3);
    InitLibrary();
    SetDrawFilter(1);
    backdrop = Make(640, 480, Backdrop);
    spark = Make(25, 25, Ball);
    bullet = Make(20, 35, Ball);
    glow = Make(80, 80, Ball);
    big = Make(160, 160, Ball);
  }
  ~Frame() { EndLibrary(); }

  void Draw(int frame) {
    ClearScreen();
    DrawGraphAt(0, 0, backdrop, 0);
    SetBlendMode(2, 255);
    for (int i = 0; i < 800; ++i)
      DrawGraphAt((i * 37 + frame) % 660 - 20, (i * 53) % 500 - 20, spark, 1);
    SetBlendMode(1, 200);
    for (int i = 0; i < 300; ++i)
      DrawGraphAt((i * 71 + frame) % 660 - 20, (i * 29) % 500 - 20, bullet, 1);
    SetBlendMode(2, 255);
    for (int i = 0; i < 100; ++i)
      DrawGraphRotated((i * 61) % 640, (i * 43 + frame) % 480, 1.0, i * 0.37 + frame * 0.01,
                       glow, 1, 0);
    SetBlendMode(1, 180);
    for (int i = 0; i < 20; ++i)
      DrawGraphRotated((i * 97) % 640, (i * 89) % 480, 1.0, i * 0.5 + frame * 0.02, big, 1, 0);
    SetBlendMode(2, 255);
    for (int i = 0; i < 600; ++i) {
      int x = (i * 13) % 640, y = (i * 7) % 480;
      DrawLineSegment(x, y, x + 20 + i % 23, y + 9 + i % 17, 0x604020);
    }
    SetBlendMode(0, 255);
  }
};

void BM_HeaviestFrame(benchmark::State& state) {
  Frame f;
  int frame = 0;
  for (auto _ : state) {
    f.Draw(frame++);
    benchmark::DoNotOptimize(headless::BackBuffer()[1000]);
  }
}
BENCHMARK(BM_HeaviestFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame on AVX2 without AVX-512's registers.
void BM_HeaviestFrameAvx2(benchmark::State& state) {
  plat::kern::LimitIsa(plat::kern::Isa::Avx2);
  BM_HeaviestFrame(state);
  plat::kern::LimitIsa(plat::kern::Isa::Avx512);
}
BENCHMARK(BM_HeaviestFrameAvx2)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame on the plain x86-64 instruction set (no AVX2).
void BM_HeaviestFramePlain(benchmark::State& state) {
  plat::kern::LimitIsa(plat::kern::Isa::Plain);
  BM_HeaviestFrame(state);
  plat::kern::LimitIsa(plat::kern::Isa::Avx512);
}
BENCHMARK(BM_HeaviestFramePlain)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
