#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/timing.h"
#include "foundation/ref.h"

namespace zol {
namespace {

TEST(Timing, ReadersSeeWhatTheEngineWrote) {
  auto timing = MakeRef<TTiming>(250);
  TRef<TTimingReader> reader(timing.get());
  EXPECT_EQ(reader->GetTime(), 250);
  timing->SetTime(-1073741823);
  EXPECT_EQ(reader->GetTime(), -1073741823);
  timing->SetTime(12345.5);
  EXPECT_EQ(reader->GetTime(), 12345.5);
}

TEST(Timing, AReaderOnAnotherThreadSeesOnlyWholeValues) {
  // The engine writes while the loader reads: every value read is one that
  // was written, never a mix of two.
  auto timing = MakeRef<TTiming>(0);
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::thread reader([&] {
    while (!done) {
      const double t = timing->GetTime();
      if (t != 0 && t != 1e300 && t != -3.5) ++torn;
    }
  });
  for (int i = 0; i < 200000; ++i) timing->SetTime(i % 2 ? 1e300 : -3.5);
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace zol
