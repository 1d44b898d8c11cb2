// Evaluating compiled modifier formulas, the work a modifier does on every
// frame: a 20-token formula run from its command list (goal: under 1 us),
// against the same arithmetic written in C++; the "QSplineGraph" ease with
// constant control points (precomputed pieces) against the same curve read
// by bisection; and a whole modifier evaluated through a key frame's node.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "calc/calc_command.h"
#include "calc/expression_parser.h"
#include "effects/object_effects.h"
#include "effects/qspline_graph.h"
#include "foundation/ini_file.h"
#include "model/keyframes/zol_object_props.h"

namespace zol {
namespace {

class TBenchVariable : public TCalcFunc {
 public:
  explicit TBenchVariable(const double* value) : TCalcFunc("x", 0, false), value_(value) {}
  bool Exec(TCalcStack& stack) override {
    stack.Push(*value_);
    return true;
  }

 private:
  const double* value_;
};

// 20 tokens: x * 2 + Sin ( x ) * 3 - x / ( x + 1 ) + Sqr ( x )
constexpr const char* kFormula = "x*2+Sin(x)*3-x/(x+1)+Sqr(x)";

TCalcCmdList Compile(const std::string& text, const double* x) {
  TRef<TCalcFunc> variable = MakeRef<TBenchVariable>(x);
  InstallObjectEffects();
  TExpressionParser parser(text);
  TCalcCmdList list;
  if (!parser.Compile(list, 0, int(text.size()),
                      [&](std::string_view all, int start, int length) {
                        return all.substr(size_t(start), size_t(length)) == "x" ? variable : nullptr;
                      }))
    std::abort();
  return list;
}

void BM_CompiledFormula20Tokens(benchmark::State& state) {
  double x = 0.25;
  const TCalcCmdList list = Compile(kFormula, &x);
  TCalcStack stack;
  for (auto _ : state) {
    x += 1e-9;
    Run(list, stack);
    benchmark::DoNotOptimize(stack.Top());
  }
}
BENCHMARK(BM_CompiledFormula20Tokens);

void BM_NativeFormula20Tokens(benchmark::State& state) {
  double x = 0.25;
  for (auto _ : state) {
    x += 1e-9;
    double v = x * 2 + std::sin(x) * 3 - x / (x + 1) + x * x;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_NativeFormula20Tokens);

void BM_EaseCurvePrecomputed(benchmark::State& state) {
  double x = 0;
  const TCalcCmdList list = Compile("QSplineGraph(x,0.42,0,0.58,1)", &x);
  TCalcStack stack;
  for (auto _ : state) {
    x += 0.0001;
    if (x > 1) x = 0;
    Run(list, stack);
    benchmark::DoNotOptimize(stack.Top());
  }
}
BENCHMARK(BM_EaseCurvePrecomputed);

void BM_EaseCurveBisection(benchmark::State& state) {
  double x = 0;
  for (auto _ : state) {
    x += 0.0001;
    if (x > 1) x = 0;
    benchmark::DoNotOptimize(QSplineValue(x, {0.42, 0}, {0.58, 1}));
  }
}
BENCHMARK(BM_EaseCurveBisection);

// A node with two key frames, an ease on Pos and a formula on Opacity:
// one whole evaluation as the slide's update does it.
void BM_NodeEvaluationWithModifiers(benchmark::State& state) {
  InstallObjectEffects();
  TRef<TIniFile> project = MakeRef<TIniFile>();
  project->Load(
      "[S]\nobject A:Image\nGUID=A\n"
      "object :KeyPoint\nTime=0\nPosition=0,0\nOpacity=100\n"
      "object :Mod\ndst=Pos.T\nfn=QSplineGraph(T,0.42,0,0.58,1)\nend\n"
      "object :Mod\ndst=Opacity\nfn=value*0.5+Sin(T*Pi)*20\nend\nend\n"
      "object :KeyPoint\nTime=1000\nPosition=100,100\nOpacity=0\nend\nend\n");
  TRef<TZolObjectProps> node = MakeRef<TZolObjectProps>();
  node->ReadTree(TRef<TIniObject>(project->Section("S")->FirstObject()), {5000, 0, 0});
  double t = 0;
  for (auto _ : state) {
    t += 0.37;
    if (t > 1000) t = 0;
    node->Evaluate(t, false);
    benchmark::DoNotOptimize(node->FieldValue(kFieldPosX));
  }
}
BENCHMARK(BM_NodeEvaluationWithModifiers);

}  // namespace
}  // namespace zol

BENCHMARK_MAIN();
