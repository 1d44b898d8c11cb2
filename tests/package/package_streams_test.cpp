/*
 * Tests the stream layers a package is read through. TPartialStream exposes a bounded window of a
 * source and can slow its reads with a yield routine. TCryptStream XORs each byte with the key
 * byte at its position. TInflateStream and TCompressedFileStream inflate raw deflate data,
 * TZDecompressionStream handles zlib-wrapped data, and TInflator inflates through callbacks. The
 * Deflate helper uses zlib to build the compressed inputs, and the final test checks that the
 * load-yield mode decides whether loading continues.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <numeric>
#include <string>

#include "foundation/memory_stream.h"
#include "package/compressed_file_stream.h"
#include "package/crypt_stream.h"
#include "package/inflate_stream.h"
#include "package/inflator.h"
#include "package/load_yield.h"
#include "package/partial_stream.h"
#include "package/z_decompression_error.h"
#include "support/stream_text.h"

namespace zol {
namespace {

using test::ReadAll;

// Byte i is the low 8 bits of i*7 + i/251, so the pattern shifts every 251 bytes; byte 251 is
// (1757 + 1) & 0xFF = 222.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Deflates BYTES raw (window bits -15) or zlib-wrapped (15).
std::string Deflate(const std::string& bytes, int windowBits) {
  // Level 9 with zlib's default memory level. The output is sized by deflateBound, so a single
  // Z_FINISH call completes the stream, and the result is trimmed to total_out.
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, uLong(bytes.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = uInt(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// A source that records the largest single read asked of it.
class TRecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // Largest count passed to any one Read call.
  size_t largestRead = 0;
  size_t Read(void* buffer, size_t count) override {
    largestRead = std::max(largestRead, count);
    return TMemoryStream::Read(buffer, count);
  }
};

TEST(PartialStream, WindowBoundsAreCheckedAgainstTheSource) {
  struct Case {
    int64_t length, start;
    bool accepted;
  };
  // A window is accepted when start + length is at most the source size of 100. 41 at 60 reaches
  // 101, and 1 at 100 reaches 101, so both are refused; an empty window at the very end is fine.
  const Case cases[] = {
      {0, 0, true}, {0, 100, true}, {100, 0, true}, {40, 60, true}, {41, 60, false}, {1, 100, false},
  };
  for (const Case& c : cases) {
    auto source = MakeRef<TMemoryStream>(Pattern(100));
    if (c.accepted) {
      EXPECT_NO_THROW(MakeRef<TPartialStream>(source, c.length, c.start));
    } else {
      try {
        MakeRef<TPartialStream>(source, c.length, c.start);
        ADD_FAILURE() << c.length << "@" << c.start;
      } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Insufficient Source Size");
      }
    }
  }
}

TEST(PartialStream, ReadsOnlyItsRangeAndRefusesWhatAWindowCannotDo) {
  const std::string bytes = Pattern(1000);
  // A 300-byte window starting at offset 200 of the source.
  auto window = MakeRef<TPartialStream>(MakeRef<TMemoryStream>(bytes), 300, 200);
  EXPECT_EQ(window->GetSize(), 300);
  EXPECT_EQ(window->GetPosition(), 0);
  EXPECT_EQ(ReadAll(*window), bytes.substr(200, 300));

  window->SetPosition(290);
  char tail[50];
  // Only 300 - 290 = 10 bytes remain in the window.
  EXPECT_EQ(window->Read(tail, sizeof tail), 10u);
  window->SetPosition(400);  // past the end is allowed, reads give nothing
  EXPECT_EQ(window->Read(tail, sizeof tail), 0u);
  EXPECT_THROW(window->SetPosition(-1), EStreamError);
  EXPECT_THROW(window->SetSize(10), EStreamError);

  auto empty = MakeRef<TPartialStream>(MakeRef<TMemoryStream>(bytes), 0, 500);
  EXPECT_EQ(empty->Read(tail, sizeof tail), 0u);
}

TEST(PartialStream, YieldRoutineShrinksTheChunkAndRunsAroundEachOne) {
  auto source = MakeRef<TRecordingStream>(Pattern(5000));
  auto window = MakeRef<TPartialStream>(source, 5000, 0);
  int calls = 0;
  window->SetYield(32768, [&] {
    ++calls;
    return true;
  });
  // While a routine is set, the chunk drops to 256 regardless of the 32768 requested.
  EXPECT_EQ(window->Chunk(), 256);
  EXPECT_EQ(ReadAll(*window).size(), 5000u);
  EXPECT_LE(source->largestRead, 256u);
  // 5000 / 256 rounds down to 19, so the routine runs at least once for each full chunk.
  EXPECT_GE(calls, 5000 / 256);

  window->SetYield(32768, nullptr);
  // Clearing the routine restores the requested chunk.
  EXPECT_EQ(window->Chunk(), 32768);
}

TEST(PartialStream, AWindowOverAWholeSourceAsksItsLengthOnlyWhenNeeded) {
  // A source whose length costs: it counts the questions.
  class TSizedOnDemand : public TStream {
   public:
    explicit TSizedOnDemand(std::string bytes) : bytes_(std::move(bytes)) {}
    int asked = 0;
    int64_t GetSize() override {
      ++asked;
      return int64_t(bytes_.size());
    }
    int64_t GetPosition() override { return position_; }
    void SetPosition(int64_t position) override { position_ = position; }
    // Clamps reads at the end of the bytes, so a position at or past the end gives 0.
    size_t Read(void* buffer, size_t count) override {
      const size_t n =
          position_ >= int64_t(bytes_.size()) ? 0 : std::min(count, bytes_.size() - size_t(position_));
      std::memcpy(buffer, bytes_.data() + position_, n);
      position_ += int64_t(n);
      return n;
    }
    size_t Write(const void*, size_t) override { return 0; }

   private:
    std::string bytes_;
    int64_t position_ = 0;
  };
  const std::string bytes = Pattern(3000);
  auto source = MakeRef<TSizedOnDemand>(bytes);
  // A window without a length spans the whole source. Reads just run until the source runs dry,
  // and the length is fetched only when GetSize() is called, then cached.
  auto window = MakeRef<TPartialStream>(source);
  window->SetYield(32768, [] { return true; });
  window->SetPosition(100);
  EXPECT_EQ(ReadAll(*window), bytes.substr(100)) << "reads run to where the source ends";
  EXPECT_EQ(source->asked, 0);
  EXPECT_EQ(window->GetSize(), 3000);
  EXPECT_EQ(window->GetSize(), 3000);
  EXPECT_EQ(source->asked, 1) << "asked once, then known";
  window->SetPosition(2990);
  char tail[20];
  // From 2990 only 10 of the 3000 bytes remain.
  EXPECT_EQ(window->Read(tail, sizeof tail), 10u);
}

TEST(PartialStream, CopyFromWritesIntoTheRange) {
  auto target = MakeRef<TMemoryStream>(std::string(100, '.'));
  auto window = MakeRef<TPartialStream>(target, 10, 50);
  auto from = MakeRef<TMemoryStream>("0123456789");
  EXPECT_EQ(window->CopyFrom(*from, 10), 10);
  // The window starts at 50, so offsets 48 and 49 and 60 and 61 keep their dots around the ten
  // copied digits.
  EXPECT_EQ(target->View().substr(48, 14), "..0123456789..");
}

TEST(CryptStream, EachByteIsKeyedByItsPosition) {
  const std::string key = "D3F0B7E24C6A9F15E2D04B8C7A36F91E";
  const std::string plain = Pattern(200);
  std::string stored = plain;
  // Builds the stored form: byte p XOR key[p mod 32].
  for (size_t p = 0; p < stored.size(); ++p) stored[p] = char(stored[p] ^ key[p % key.size()]);

  auto crypt = MakeRef<TCryptStream>(MakeRef<TMemoryStream>(stored), key);
  EXPECT_EQ(ReadAll(*crypt), plain);

  // From position 40 the key runs from index 8 (40 mod 32).
  crypt->SetPosition(40);
  char got[5];
  crypt->ReadBuffer(got, sizeof got);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], char(stored[40 + i] ^ key[8 + i]));
  EXPECT_EQ(std::string(got, 5), plain.substr(40, 5));

  // Writing applies the same cipher.
  auto out = MakeRef<TMemoryStream>();
  auto writer = MakeRef<TCryptStream>(out, key);
  writer->WriteBuffer(plain.data(), plain.size());
  EXPECT_EQ(out->View(), stored);
}

TEST(CryptStream, LongReadsAtAnyOffsetMatchByteByByteDecoding) {
  const std::string key = "k3y-of-odd-length";  // 17: runs never line up with words
  const std::string plain = Pattern(20000);
  std::string stored = plain;
  for (size_t p = 0; p < stored.size(); ++p) stored[p] = char(stored[p] ^ key[p % key.size()]);
  auto crypt = MakeRef<TCryptStream>(MakeRef<TMemoryStream>(stored), key);
  // Starts and lengths on either side of 4096 and at odd offsets check that long reads keep the
  // key phase; the guard skips any pair that would read past 20000.
  for (size_t start : {0u, 1u, 7u, 4095u, 4097u, 12345u}) {
    for (size_t length : {1u, 9u, 4096u, 7000u}) {
      if (start + length > plain.size()) continue;
      crypt->SetPosition(int64_t(start));
      std::string got(length, '\0');
      crypt->ReadBuffer(got.data(), length);
      EXPECT_EQ(got, plain.substr(start, length)) << start << "+" << length;
    }
  }
}

TEST(CryptStream, NeedsAnInnerStreamAndAKey) {
  // Both a null inner stream and an empty key are rejected at construction.
  EXPECT_ANY_THROW(MakeRef<TCryptStream>(nullptr, "k"));
  EXPECT_ANY_THROW(MakeRef<TCryptStream>(MakeRef<TMemoryStream>(), ""));
}

TEST(InflateStream, InflatesRawDeflateAndRestartsFromZero) {
  const std::string plain = Pattern(300000);
  // The window skips the four "junk" bytes and stops before "tail", so the inflater sees only the
  // deflate data.
  auto window = MakeRef<TPartialStream>(MakeRef<TMemoryStream>("junk" + Deflate(plain, -15) + "tail"),
                                        int64_t(Deflate(plain, -15).size()), 4);
  // The known plain size lets GetSize() answer without decoding anything.
  auto inflate = MakeRef<TInflateStream>(window, int64_t(plain.size()));
  EXPECT_EQ(inflate->GetSize(), int64_t(plain.size()));
  std::string first(1000, '\0');
  inflate->ReadBuffer(first.data(), first.size());
  EXPECT_EQ(first, plain.substr(0, 1000));

  // Seeking back to 0 restarts decoding from the beginning of the data.
  inflate->SetPosition(0);
  EXPECT_EQ(inflate->GetPosition(), 0);
  EXPECT_EQ(ReadAll(*inflate), plain);

  // Forward seeks skip; backward ones other than to zero cannot be done.
  inflate->SetPosition(0);
  // A forward seek decodes and discards everything up to byte 250000.
  inflate->SetPosition(250000);
  char byte;
  inflate->ReadBuffer(&byte, 1);
  EXPECT_EQ(byte, plain[250000]);
  EXPECT_THROW(inflate->SetPosition(10), EZDecompressionError);
  EXPECT_THROW(inflate->Seek(-1, TSeekOrigin::Current), EZDecompressionError);
  EXPECT_THROW(inflate->Write("x", 1), EZDecompressionError);
  EXPECT_THROW(inflate->SetSize(5), EZDecompressionError);
}

TEST(InflateStream, CutShortGivesWhatWasProducedAndCorruptDataRaises) {
  const std::string plain = Pattern(100000);
  const std::string packed = Deflate(plain, -15);
  // Only the first half of the compressed data is available.
  auto cut = MakeRef<TCompressedFileStream>(MakeRef<TMemoryStream>(packed.substr(0, packed.size() / 2)));
  // The size reported is what could actually be decoded, which is more than zero but less than the
  // full plain text, and those bytes match its prefix.
  EXPECT_GT(cut->GetSize(), 0);
  EXPECT_LT(cut->GetSize(), int64_t(plain.size()));
  std::string produced(size_t(cut->GetSize()), '\0');
  cut->ReadBuffer(produced.data(), produced.size());
  EXPECT_EQ(produced, plain.substr(0, produced.size()));

  std::string corrupt = packed;
  corrupt[0] = char(0xFF);  // an invalid block type
  try {
    MakeRef<TCompressedFileStream>(MakeRef<TMemoryStream>(corrupt))->GetSize();
    FAIL() << "corrupt data inflated";
  } catch (const EZDecompressionError& e) {
    // The message passed through is zlib's own error text.
    EXPECT_STREQ(e.what(), "data error");
  }
}

TEST(ZDecompressionStream, InflatesZlibWrappedDataOfUnknownSize) {
  const std::string plain = Pattern(70000);
  auto z = MakeRef<TZDecompressionStream>(MakeRef<TMemoryStream>(Deflate(plain, 15)));
  // Zlib-wrapped data carries no size, so GetSize() reports -1.
  EXPECT_EQ(z->GetSize(), -1);
  int refills = 0;
  z->SetProgress([&] { ++refills; });
  // Seeking to the end decodes the whole stream, giving its length and calling the progress
  // routine at least once.
  EXPECT_EQ(z->Seek(0, TSeekOrigin::End), int64_t(plain.size()));
  EXPECT_GE(refills, 1);
  z->SetPosition(0);
  EXPECT_EQ(ReadAll(*z), plain);
}

TEST(Inflator, InflatesAWholeStreamThroughCallbacks) {
  const std::string plain = Pattern(200000);
  auto input = MakeRef<TMemoryStream>(Deflate(plain, -15));
  auto output = MakeRef<TMemoryStream>();
  auto inflator = MakeRef<TInflator>();
  // Reads all of the input and writes the fully inflated output.
  inflator->Inflate(*input, *output);
  EXPECT_EQ(output->View(), plain);

  auto garbage = MakeRef<TMemoryStream>(std::string(64, char(0xFF)));
  // Bytes that are not valid deflate raise EZDecompressionError.
  EXPECT_THROW(inflator->Inflate(*garbage, *output), EZDecompressionError);
}

TEST(LoadYield, ModesContinueOrStop) {
  // Only Stop makes LoadYield() return false; the other three modes let loading continue.
  for (auto [mode, goOn] : {std::pair{TLoadYieldMode::Off, true},
                            {TLoadYieldMode::Polite, true},
                            {TLoadYieldMode::Playing, true},
                            {TLoadYieldMode::Stop, false}}) {
    SetLoadYieldMode(mode);
    EXPECT_EQ(LoadYield(), goOn);
  }
  // Set back to Off so later tests are not halted by Stop.
  SetLoadYieldMode(TLoadYieldMode::Off);
}

}  // namespace
}  // namespace zol
