#include "audio/wav_file_writer.h"

#include <algorithm>
#include <string>

namespace zol {
namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::string Header(uint64_t frames) {
  // A WAV file counts in 32 bits; longer mixes keep the largest size.
  const uint32_t data = uint32_t(std::min<uint64_t>(frames * 4, 0xFFFFFFFFull - 36));
  std::string h = "RIFF";
  Put(h, data + 36, 4);
  h += "WAVEfmt ";
  Put(h, 16, 4);
  Put(h, 1, 2);
  Put(h, 2, 2);
  Put(h, 44100, 4);
  Put(h, 176400, 4);
  Put(h, 4, 2);
  Put(h, 16, 2);
  h += "data";
  Put(h, data, 4);
  return h;
}

}  // namespace

TWavFileWriter::TWavFileWriter(const std::string& path)
    : file_(MakeRef<TFileStream>(path, TFileStream::Mode::Create)) {
  const std::string header = Header(0);
  file_->WriteBuffer(header.data(), header.size());
}

TWavFileWriter::~TWavFileWriter() {
  try {
    Close();
  } catch (...) {
  }
}

void TWavFileWriter::Write(const int16_t* samples, size_t frames) {
  if (!file_) return;
  // Little-endian on every machine we build for, as the file wants.
  file_->WriteBuffer(samples, frames * 4);
  frames_ += frames;
}

void TWavFileWriter::Close() {
  if (!file_) return;
  const std::string header = Header(frames_);
  file_->SetPosition(0);
  file_->WriteBuffer(header.data(), header.size());
  file_.reset();
}

}  // namespace zol
