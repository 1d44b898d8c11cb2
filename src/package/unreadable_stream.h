// TUnreadableStream: a file that is there but failed to open (a stored file
// whose window passes the end of the package). Every use raises the error met
// while opening it, so a reader meets it where it handles read errors, as
// that file's load error. One user at a time.
#pragma once

#include <exception>

#include "foundation/stream.h"

namespace zol {

class TUnreadableStream : public TStream {
 public:
  // ERROR: what opening raised (an EStreamError or EZDecompressionError).
  explicit TUnreadableStream(std::exception_ptr error) : error_(std::move(error)) {}

  int64_t GetPosition() override { return 0; }
  void SetPosition(int64_t) override { Raise(); }
  int64_t GetSize() override { Raise(); }
  void SetSize(int64_t) override { Raise(); }
  size_t Read(void*, size_t) override { Raise(); }
  size_t Write(const void*, size_t) override { Raise(); }

  [[noreturn]] void Raise() const { std::rethrow_exception(error_); }

 private:
  std::exception_ptr error_;
};

}  // namespace zol
