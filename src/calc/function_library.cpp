/*
 * Holds the process-wide table of callable functions. The first call to Library() builds it with
 * the built-ins, and RegisterFunction adds more later. A lookup hashes the name without regard to
 * letter case, then walks that bucket's chain. Entries are only pushed onto a chain's head and are
 * never unlinked, so a reader walking a chain takes no lock. Writers are serialized by a separate
 * mutex.
 */
#include "calc/function_library.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "calc/math_functions.h"
#include "foundation/case_fold.h"

namespace zol {
namespace {

// One link of a bucket's chain; next is the entry added to the same bucket just before it.
struct TLibraryEntry {
  TRef<TCalcFunc> function;
  TLibraryEntry* next = nullptr;
};

// A power of two, so hash & (kBuckets - 1) picks a bucket from the hash's low four bits.
constexpr int kBuckets = 16;

double Cotan(double x) { return std::cos(x) / std::sin(x); }
double Sqr(double x) { return x * x; }
// Keeps the sign of x: Frac(-2.5) is -0.5.
double Frac(double x) { return x - std::trunc(x); }
double Trunc(double x) { return std::trunc(x); }
double Ceil(double x) { return std::ceil(x); }
double Abs(double x) { return std::fabs(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
long double ArcSin(long double x) { return std::asin(x); }
long double ArcCos(long double x) { return std::acos(x); }
long double ArcTan(long double x) { return std::atan(x); }
long double ArcTan2(long double y, long double x) { return std::atan2(y, x); }
long double Hypot(long double x, long double y) { return std::hypot(x, y); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Each thread seeds its own generator once; dividing a draw from 0..2147483646 by that upper bound
// gives a value in [0, 1], with both ends reachable.
double Rnd() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int32_t> draw(0, 2147483646);
  return double(draw(generator)) / 2147483646.0;
}

class TLibrary {
 public:
  TLibrary() {
    Add(MakeRef<TMathConst>("Pi", 3.141592653589793));
    Add(MakeRef<TMathWrapper1>("Sin", Sin));
    Add(MakeRef<TMathWrapper1>("Cos", Cos));
    Add(MakeRef<TMathWrapper1>("Tan", Tan));
    Add(MakeRef<TMathWrapper1>("Cotan", Cotan));
    Add(MakeRef<TMathWrapper1Ext>("ArcSin", ArcSin));
    Add(MakeRef<TMathWrapper1Ext>("ArcCos", ArcCos));
    Add(MakeRef<TMathWrapper1Ext>("ArcTan", ArcTan));
    Add(MakeRef<TMathWrapper2Ext>("ArcTan2", ArcTan2));
    Add(MakeRef<TMathWrapper2Ext>("Hypot", Hypot));
    Add(MakeRef<TMathWrapper1>("Sqrt", Sqrt));
    Add(MakeRef<TPowerOptFunc>("Power"));
    Add(MakeRef<TPowerOptFunc>("Pow"));
    Add(MakeRef<TMathWrapper1>("Sqr", Sqr));
    Add(MakeRef<TMathWrapper1>("Abs", Abs));
    Add(MakeRef<TMathWrapper1>("Frac", Frac));
    Add(MakeRef<TMathWrapper1>("Round", CalcRound));
    Add(MakeRef<TMathWrapper1>("Trunc", Trunc));
    Add(MakeRef<TMathWrapper1>("Ceil", Ceil));
    Add(MakeRef<TMathWrapper3>("Lerp", Lerp));
    // The only built-in made not pure, since each call gives a new value.
    Add(MakeRef<TMathWrapper0>("Rnd", Rnd, false));
  }

  // A null function is ignored. The entry is owned before it is published, and the release half of
  // the exchange lets a reader that acquires the new head see the entry whole. On failure
  // compare_exchange_weak reloads the current head into next, so each retry links correctly.
  void Add(TRef<TCalcFunc> function) {
    if (!function) return;
    std::atomic<TLibraryEntry*>& head = buckets_[HashNoCase(function->Name()) & (kBuckets - 1)];
    owned_.push_back(std::make_unique<TLibraryEntry>(TLibraryEntry{std::move(function), nullptr}));
    TLibraryEntry* entry = owned_.back().get();
    entry->next = head.load(std::memory_order_acquire);
    while (!head.compare_exchange_weak(entry->next, entry, std::memory_order_acq_rel)) std::this_thread::yield();
  }

  // Newer entries come first in a chain, so when two names match in any letter case, the later one
  // is found.
  TRef<TCalcFunc> Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const std::atomic<TLibraryEntry*>& head = buckets_[HashNoCase(name) & (kBuckets - 1)];
    for (TLibraryEntry* entry = head.load(std::memory_order_acquire); entry; entry = entry->next)
      if (EqualNoCase(entry->function->Name(), name)) return entry->function;
    return nullptr;
  }

 private:
  std::atomic<TLibraryEntry*> buckets_[kBuckets] = {};
  // Owns the entries the buckets chain; grows only under the library lock.
  std::vector<std::unique_ptr<TLibraryEntry>> owned_;
};

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

TLibrary& Library() {
  // Function-local static: built once under the language's own lock.
  static TLibrary library;
  return library;
}

}  // namespace

TRef<TCalcFunc> FindFunction(std::string_view name) {
  return Library().Find(name);
}

void RegisterFunction(TRef<TCalcFunc> function) {
  TLibrary& library = Library();
  // Library() is reached before the lock is taken, so its first construction runs outside the
  // lock; FindFunction never takes it.
  std::lock_guard guard(LibraryLock());
  library.Add(std::move(function));
}

}  // namespace zol
