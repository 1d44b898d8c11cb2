// Drawing cost of one frame through the screen layer's batcher and the GL
// device against a raw OpenGL loop doing the same work: 2,000 textured quads
// into a 1920 x 1080 target, headless, with the texture switched 50 times and
// the blend mode changed 10 times per frame, the shape of a slide the scene
// drawer produces. Both stream the frame's vertices anew and wait for the
// frame to finish (a one-pixel read), so the times are whole frames. A third
// run ends every frame with Present, as the player does: headless outputs do
// not pace, so it should cost what the plain frame costs. Prints ms per frame
// and the ratios to the raw loop, for the whole frame (mostly Mesa's
// rasteriser threads) and for the calling thread's CPU time (our layers and
// the driver's front end). Run with --benchmark_enable_random_interleaving
// on a busy machine.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "platform/egl_headless_context.h"
#include "platform/gl_context.h"
#include "render/color.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/image_texture.h"
#include "render/screen_3d.h"
#include "render/surface_3d.h"

namespace zol {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kQuads = 2000, kColumns = 60, kSize = 32;
constexpr int kTextures = 50;
constexpr int kBlendRuns = 10;
constexpr int kQuadsPerTexture = kQuads / kTextures;
constexpr int kQuadsPerBlendRun = kQuads / kBlendRuns;
constexpr int kPictureSize = 64;

TRef<TPixelImage> Picture(int index) {
  auto p = MakeRef<TPixelImage>(kPictureSize, kPictureSize, TPixelFormat::kARGB32);
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x)
      p->SetPixel(x, y, PackColor(uint8_t(x * 4), uint8_t(y * 4), uint8_t(index * 5), 255));
  return p;
}

float QuadX(int i) {
  return float((i % kColumns) * kSize);
}
float QuadY(int i) {
  return float((i / kColumns) * kSize);
}
// Every other run of quads blends by maximum, so each run is a change.
bool MaximumRun(int run) {
  return run % 2 == 1;
}

void ScreenFrames(benchmark::State& state, bool present) {
  THeadlessOutput<T3DScreen> output = OpenScreen(state, kWidth, kHeight);
  if (!output) return;
  T3DScreen* screen = output.drawing.get();
  std::vector<TRef<TImageTexture>> textures;
  for (int t = 0; t < kTextures; ++t) textures.push_back(MakeRef<TImageTexture>(*screen, Picture(t)));
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  const TRectF uv{0, 0, kPictureSize, kPictureSize};
  for (auto _ : state) {
    screen->BeginScene();
    T3DRenderer* renderer = screen->Renderer();
    screen->ClearAll(kOpaqueBlack, false);
    for (int i = 0; i < kQuads; ++i) {
      if (i % kQuadsPerBlendRun == 0) {
        screen->Flush();
        renderer->SetBlendMode(MaximumRun(i / kQuadsPerBlendRun) ? TBlendMode::Maximum : TBlendMode::Normal);
      }
      TCustomTexture* list[] = {textures[size_t(i / kQuadsPerTexture)].get()};
      screen->DrawTexturedQuad(list, white, &uv, {kSize, 0, 0}, {0, kSize, 0}, {0, 0},
                               {QuadX(i), QuadY(i), 0}, 1);
    }
    screen->EndScene(present);
    WaitForFrame(*screen);
  }
  ReportMsPerFrame(state);
}

void BM_ScreenBatcher(benchmark::State& state) {
  ScreenFrames(state, false);
}

void BM_ScreenBatcherPresented(benchmark::State& state) {
  ScreenFrames(state, true);
}

GLuint Compile(GLenum stage, const char* source) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// One vertex of the raw loop: clip-space position, texture coordinate and
// colour, as small as such a loop would make it.
struct TRawVertex {
  float x, y, u, v;
  uint32_t colour;
};

void BM_RawGL(benchmark::State& state) {
  std::string error;
  auto context = platform::CreateHeadlessGLContext(error);
  if (!context || !context->MakeCurrent()) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  GLuint target = 0, fbo = 0, vbo = 0, vao = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  std::vector<GLuint> textures(kTextures);
  glGenTextures(kTextures, textures.data());
  for (int t = 0; t < kTextures; ++t) {
    TRef<TPixelImage> picture = Picture(t);
    glBindTexture(GL_TEXTURE_2D, textures[size_t(t)]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureSize, kPictureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 picture->ScanLine(0));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizeiptr frameBytes = GLsizeiptr(kQuads) * 6 * GLsizeiptr(sizeof(TRawVertex));
  glBufferData(GL_ARRAY_BUFFER, frameBytes, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TRawVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TRawVertex), reinterpret_cast<const void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TRawVertex),
                        reinterpret_cast<const void*>(16));
  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec2 p; layout(location = 1) in vec2 t; layout(location = 2) in vec4 d;
out vec2 uv; out vec4 colour;
void main() { uv = t; colour = d; gl_Position = vec4(p, 0.0, 1.0); })"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
uniform sampler2D s; in vec2 uv; in vec4 colour; out vec4 c;
void main() { vec4 t = texture(s, uv); c = vec4(t.rgb, t.a * colour.a); })"));
  glLinkProgram(program);
  glUseProgram(program);
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<TRawVertex> vertices(size_t(kQuads) * 6);
  uint32_t pixel = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      float x0 = QuadX(i) / kWidth * 2 - 1, x1 = (QuadX(i) + kSize) / kWidth * 2 - 1;
      float y0 = 1 - QuadY(i) / kHeight * 2, y1 = 1 - (QuadY(i) + kSize) / kHeight * 2;
      const TRawVertex quad[6] = {{x0, y0, 0, 0, kOpaqueWhite}, {x1, y0, 1, 0, kOpaqueWhite},
                                  {x0, y1, 0, 1, kOpaqueWhite}, {x1, y0, 1, 0, kOpaqueWhite},
                                  {x1, y1, 1, 1, kOpaqueWhite}, {x0, y1, 0, 1, kOpaqueWhite}};
      std::copy(quad, quad + 6, vertices.begin() + ptrdiff_t(i) * 6);
    }
    glBufferData(GL_ARRAY_BUFFER, frameBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, frameBytes, vertices.data());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < kQuads; i += kQuadsPerTexture) {
      if (i % kQuadsPerBlendRun == 0)
        glBlendEquation(MaximumRun(i / kQuadsPerBlendRun) ? GL_MAX : GL_FUNC_ADD);
      glBindTexture(GL_TEXTURE_2D, textures[size_t(i / kQuadsPerTexture)]);
      glDrawArrays(GL_TRIANGLES, i * 6, kQuadsPerTexture * 6);
    }
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    benchmark::DoNotOptimize(pixel);
  }
  ReportMsPerFrame(state);
  context->ReleaseCurrent();
}

BENCHMARK(BM_ScreenBatcher)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ScreenBatcherPresented)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5);
BENCHMARK(BM_RawGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);

// Collects each benchmark's real and calling-thread CPU time per frame (the
// best of the repetitions: other work on the machine only ever adds time) to
// print the ratios at the end. The real time is
// mostly the rasteriser's; the CPU time is what the calling thread spends in
// our layers and the driver's front end, the part this code controls.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct TTimes {
    std::vector<double> real, cpu;
  };
  std::map<std::string, TTimes> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        TTimes& t = times[run.run_name.function_name];
        t.real.push_back(run.real_accumulated_time * 1000.0 / double(run.iterations));
        t.cpu.push_back(run.cpu_accumulated_time * 1000.0 / double(run.iterations));
      }
    ConsoleReporter::ReportRuns(runs);
  }
  static double Best(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
  }
};

}  // namespace
}  // namespace zol

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zol::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& times = reporter.times;
  if (times.count("BM_RawGL")) {
    double raw = zol::TRatioReporter::Best(times["BM_RawGL"].real);
    double rawCpu = zol::TRatioReporter::Best(times["BM_RawGL"].cpu);
    for (const char* name : {"BM_ScreenBatcher", "BM_ScreenBatcherPresented"}) {
      if (!times.count(name)) continue;
      double real = zol::TRatioReporter::Best(times[name].real);
      double cpu = zol::TRatioReporter::Best(times[name].cpu);
      std::printf(
          "%s: %.2f ms/frame against raw GL %.2f (ratio %.3f, goal below 1.3); calling thread CPU "
          "%.3f ms against %.3f (ratio %.3f)\n",
          name, real, raw, real / raw, cpu, rawCpu, cpu / rawCpu);
    }
  }
  benchmark::Shutdown();
  return 0;
}
