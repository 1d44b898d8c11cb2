/*
 * Copies the span of a -render run out of the engine's mix file into the WAV sound file. The
 * constructor makes the WAV writer first, and removes the mix file if that fails. It then checks
 * the show's sound files and collects what cannot be played as problems. Write finds where the
 * mix's samples begin and copies up to the span's frame count in blocks, filling whatever the mix
 * lacks with zeros, then closes the writer. The destructor removes the mix file, so it lasts only
 * as long as the object.
 */
#include "shell/render_soundtrack.h"

#include <cstring>
#include <exception>
#include <filesystem>

#include "audio/zol_music_source.h"
#include "foundation/log.h"
#include "platform/file.h"
#include "shell/sound_file_check.h"

namespace zol {
namespace {

constexpr int64_t kBytesPerFrame = 4;  // stereo, 16 bits
// Frames copied per block: with two 16-bit samples each, a block is 262144 bytes.
constexpr int64_t kCopyFrames = 65536;

// Copies the four bytes at BYTES into a 32-bit value, so BYTES need not be aligned.
uint32_t Le32(const char* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

// Where the samples of the WAV file FILE begin, walking its chunks to
// "data"; -1 when it is not a WAV file. The data chunk's declared size is
// not used: a mix longer than 32 bits can count runs on past it.
int64_t DataOffset(platform::File& file) {
  char header[12];
  if (!file.Seek(0) || file.Read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return -1;
  // Chunks start after the 12-byte RIFF header; each has an 8-byte head (id, then 32-bit length)
  // followed by its body.
  int64_t at = 12;
  const int64_t size = file.Size();
  // Stops once fewer than 8 bytes remain for a chunk head, so a file that never reaches "data"
  // gives -1.
  while (at + 8 <= size) {
    char chunk[8];
    if (!file.Seek(at) || file.Read(chunk, 8) != 8) return -1;
    if (std::memcmp(chunk, "data", 4) == 0) return at + 8;
    const int64_t length = Le32(chunk + 4);
    // An odd-length body is followed by one pad byte: a chunk of 25 bytes at 12 moves AT to 12 + 8
    // + 25 + 1 = 46.
    at += 8 + length + (length & 1);
  }
  return -1;
}

}  // namespace

// For /out/show.wav this gives /out/.show.wav.mix.
std::string TRenderSoundtrack::MixPathFor(const std::string& path) {
  const std::filesystem::path file(path);
  return (file.parent_path() / ("." + file.filename().string() + ".mix")).string();
}

TRenderSoundtrack::TRenderSoundtrack(TRef<TZolSource> source, const std::string& path)
    : mixPath_(MixPathFor(path)) {
  try {
    // The writer is made first so that a path that cannot be made fails the constructor; the mix
    // file is removed here because the destructor does not run for a constructor that throws.
    writer_ = std::make_unique<TWavFileWriter>(path);
  } catch (...) {
    // The error_code overload keeps remove from throwing, for instance when there is no mix file.
    std::error_code error;
    std::filesystem::remove(mixPath_, error);
    throw;
  }
  // A failing music set-up does not fail the constructor: it becomes one problem, and the sound is
  // silent.
  try {
    TRef<TZolMusicSource> music = MakeRef<TZolMusicSource>(source);
    hasMusic_ = music->Enabled();
    TRef<TFileAccessor> files =
        source->FileAccessor() ? TRef<TFileAccessor>(source->FileAccessor()) : DefaultFileAccessor();
    for (const std::string& problem : FindUnplayableSoundFiles(*music, *files)) {
      LogText("Render sound: " + problem);
      problems_.push_back(problem);
    }
  } catch (const std::exception& e) {
    problems_.push_back(std::string("the show's music cannot be played: ") + e.what() +
                        "; the sound file is silent");
    LogText("Render sound: " + problems_.back());
  }
}

TRenderSoundtrack::~TRenderSoundtrack() {
  std::error_code error;
  std::filesystem::remove(mixPath_, error);
}

void TRenderSoundtrack::Write(int64_t from, int64_t to) {
  // A reversed span counts as empty: Write then writes no frames and only closes the file.
  int64_t span = std::max<int64_t>(to - from, 0);
  if (span > kMaxSpanMs) {
    problems_.push_back("the sound file holds the first " + std::to_string(kMaxSpanMs) + " ms of the " +
                        std::to_string(span) + " ms rendered (a WAV file holds at most " +
                        std::to_string(kMaxSpanMs / 3600000) + " hours here)");
    LogText("Render sound: " + problems_.back());
    span = kMaxSpanMs;
  }
  // For example, 1000 ms gives (441000 + 5) / 10 = 44100 frames.
  const int64_t total = FramesOfSpan(span);
  std::vector<int16_t> buffer(size_t(kCopyFrames * 2));
  // The mix begins at clock time FROM; how many frames of the span it holds.
  platform::File mix;
  int64_t available = 0;
  // No mix file, or one without a data chunk, leaves AVAILABLE at 0 and the file all silence; mix
  // frames past TOTAL are never read.
  if (mix.Open(mixPath_, platform::File::Mode::Read)) {
    const int64_t data = DataOffset(mix);
    if (data >= 0 && mix.Size() > data && mix.Seek(data))
      available = std::min(total, (mix.Size() - data) / kBytesPerFrame);
  }
  // Each pass writes exactly N frames, mix data first and then zeros, so the file always gets
  // TOTAL frames.
  for (int64_t done = 0; done < total;) {
    const int64_t n = std::min(kCopyFrames, total - done);
    size_t frames = 0;
    if (done < available) {
      const int64_t wanted = std::min(n, available - done) * kBytesPerFrame;
      size_t got = 0;
      // A read may return less than was asked; reads repeat until the block is full or the file
      // yields nothing.
      while (got < size_t(wanted)) {
        const size_t read = mix.Read(reinterpret_cast<char*>(buffer.data()) + got, size_t(wanted) - got);
        if (read == 0) break;
        got += read;
      }
      // A trailing partial frame is dropped.
      frames = got / kBytesPerFrame;
      // A mix cut short under us: the rest is silence.
      if (got < size_t(wanted)) available = done + int64_t(frames);
    }
    // Zeros from the last frame read up to N, which is the whole block when nothing was read.
    std::fill(buffer.begin() + ptrdiff_t(frames * 2), buffer.begin() + ptrdiff_t(n * 2), int16_t(0));
    writer_->Write(buffer.data(), size_t(n));
    done += n;
  }
  writer_->Close();
}

}  // namespace zol
