// libFuzzer target: formulas of any bytes are compiled and, when they
// compile, run; names "a" and "b" are caller variables, so folding and
// running meet both constants and values. Must never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/calc_command.h"
#include "calc/expression_parser.h"

namespace {

class TFuzzVariable : public zol::TCalcFunc {
 public:
  TFuzzVariable(std::string name, double value) : TCalcFunc(std::move(name), 0, false), value_(value) {}
  bool Exec(zol::TCalcStack& stack) override {
    stack.Push(value_);
    return true;
  }

 private:
  double value_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const zol::TRef<zol::TCalcFunc> a = zol::MakeRef<TFuzzVariable>("a", 0.5);
  static const zol::TRef<zol::TCalcFunc> b = zol::MakeRef<TFuzzVariable>("b", -3);
  zol::TExpressionParser parser(text);
  zol::TCalcCmdList list;
  const bool ok = parser.Compile(list, 0, int(text.size()), [](std::string_view all, int start, int length) {
    const std::string_view name = all.substr(size_t(start), size_t(length));
    return name == "a" ? a : name == "b" ? b : zol::TRef<zol::TCalcFunc>();
  });
  if (ok) {
    zol::TCalcStack stack;
    zol::Run(list, stack);
    (void)list.Trace();
  } else {
    (void)parser.ErrorMessage();
  }
  return 0;
}
