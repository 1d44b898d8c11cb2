// TLockedStream: a stream whose every use goes through the stream wrapper's
// lock, handed to decoder libraries that read on their own (Vorbis, the
// media wrapper). Reference-counted; one user at a time like any stream.
#pragma once

#include "audio/stream_wrapper.h"
#include "foundation/stream.h"

namespace zol {

class TLockedStream : public TStream {
 public:
  explicit TLockedStream(TRef<TStream> inner) : inner_(std::move(inner)) {}

  int64_t GetPosition() override { return TStreamWrapperClass::Instance().Position(*inner_); }
  void SetPosition(int64_t position) override { TStreamWrapperClass::Instance().Seek(*inner_, position, 0); }
  int64_t GetSize() override { return TStreamWrapperClass::Instance().Size(*inner_); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    return TStreamWrapperClass::Instance().Seek(*inner_, offset,
                                                origin == TSeekOrigin::Beginning ? 0
                                                : origin == TSeekOrigin::Current ? 1
                                                                                 : 2);
  }
  size_t Read(void* buffer, size_t count) override {
    return TStreamWrapperClass::Instance().Read(*inner_, buffer, count);
  }
  size_t Write(const void*, size_t) override { return 0; }

 protected:
  void Dispose() override {
    inner_.reset();
    TStream::Dispose();
  }

 private:
  TRef<TStream> inner_;
};

}  // namespace zol
