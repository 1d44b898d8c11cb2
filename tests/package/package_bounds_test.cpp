// Bounds on what a package may make the reader do: directories and stored
// files that inflate without end (zip bombs), directories too large to list,
// damaged stored files, and the programs run on such packages under a memory
// watch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "package/bounded_inflater.h"
#include "package/bounded_project_text.h"
#include "package/compressed_file_stream.h"
#include "package/file_accessor.h"
#include "package/inflate_limits.h"
#include "package/inflate_stream.h"
#include "package/package_directory.h"
#include "package/package_writer.h"
#include "package/packed_file_source.h"
#include "package/unreadable_stream.h"
#include "package/z_decompression_error.h"
#include "package/zol_unpack.h"
#include "support/run_program.h"
#include "support/stream_text.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

constexpr int64_t kMiB = int64_t(1) << 20;

// Raw deflate made piece by piece, so that a test never holds the text it
// packs: only the (small) packed bytes.
class TDeflater {
 public:
  explicit TDeflater(int level = Z_BEST_SPEED) {
    deflateInit2(&z_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  }
  ~TDeflater() { deflateEnd(&z_); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  // Packs BYTES; returns what that added to the output.
  std::string Add(std::string_view bytes, int flush = Z_NO_FLUSH) {
    const size_t before = packed_.size();
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z_.avail_in = uInt(bytes.size());
    do {
      char buffer[65536];
      z_.next_out = reinterpret_cast<Bytef*>(buffer);
      z_.avail_out = sizeof buffer;
      deflate(&z_, flush);
      packed_.append(buffer, sizeof buffer - z_.avail_out);
    } while (z_.avail_out == 0);
    return packed_.substr(before);
  }
  // Repeats the output of the last Add COUNT more times: valid after a full
  // flush, which leaves nothing referring back.
  void Repeat(const std::string& flushed, int64_t count) {
    for (int64_t i = 0; i < count; ++i) packed_ += flushed;
  }
  std::string Finish() {
    Add({}, Z_FINISH);
    return std::move(packed_);
  }

 private:
  z_stream z_{};
  std::string packed_;
};

// Raw deflate data that inflates to PREFIX followed by COUNT copies of FILL,
// made by repeating one fully flushed block: a bomb of any size in a few
// kilobytes, built in no time.
std::string DeflatedRun(std::string_view prefix, int64_t count, char fill) {
  TDeflater deflater(Z_BEST_COMPRESSION);
  deflater.Add(prefix, Z_FULL_FLUSH);
  if (count >= kMiB)
    deflater.Repeat(deflater.Add(std::string(size_t(kMiB), fill), Z_FULL_FLUSH), count / kMiB - 1);
  deflater.Add(std::string(size_t(count % kMiB), fill));
  return deflater.Finish();
}

struct TStored {
  std::string name;
  std::string bytes;  // as stored
  TStorageMethod method;
};

// A stand-alone package of FILES whose directory is DIRECTORY (raw deflate);
// without DIRECTORY, the one that lists FILES.
std::string WritePackage(const test::TempDir& dir, const std::string& name, const std::vector<TStored>& files,
                         std::string directory = {}) {
  std::string bytes, listing = "[$protection$]\r\nallowmodify=1\r\n";
  for (const TStored& file : files) {
    listing += "[" + file.name + "]\r\n_ps=" + std::to_string(bytes.size()) +
               "\r\n_sz=" + std::to_string(file.bytes.size()) +
               "\r\n_pm=" + std::to_string(int(file.method)) + "\r\n";
    bytes += file.bytes;
  }
  if (directory.empty()) directory = DeflateRaw(listing);
  const int64_t start = int64_t(bytes.size());
  bytes += directory;
  for (int i = 0; i < 8; ++i) bytes += char(uint64_t(start) >> (8 * i));
  bytes += kPackageMarker;
  return dir.Write(name, bytes);
}

const std::string kProject = "[Main]\r\nZolVersion=5.6\r\n";

// Built with the address sanitizer, whose runtime keeps memory and handles
// of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(PackageBounds, DirectoryIsDamagedAsSoonAsItInflatesPastItsCeiling) {
  test::TempDir dir;
  const std::string head = "[a.jpg]\r\n_ps=0\r\n_sz=0\r\n;";
  const int64_t fill = kMaxDirectoryBytes - int64_t(head.size());
  const struct {
    const char* label;
    int64_t bytes;  // of filler after the head
    bool opens;
  } cases[] = {
      {"at the ceiling", fill, true},
      {"one byte past", fill + 1, false},
      {"a gigabyte", 1024 * kMiB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto package = MakeRef<TZolUnpack>(WritePackage(dir, "bomb.pkg", {}, DeflatedRun(head, c.bytes, 'x')));
    EXPECT_EQ(package->IsOpen(), c.opens);
    EXPECT_EQ(package->Error(), c.opens ? "" : "Slide-show File Damaged");
    if (c.opens) {
      EXPECT_TRUE(package->FindEntry("A.JPG"));
    }
  }
}

TEST(PackageBounds, DirectoryOfMoreLinesThanItMayHoldIsDamaged) {
  const std::string head = "[a.jpg]\r\n_ps=0\r\n_sz=0\r\n";  // three lines
  for (int64_t lines : {kMaxDirectoryLines, kMaxDirectoryLines + 1}) {
    std::string text = head;
    for (int64_t i = 3; i < lines; ++i) text += ";\r\n";
    std::unique_ptr<TPackageDirectory> directory = TPackageDirectory::Read(text);
    EXPECT_EQ(bool(directory), lines <= kMaxDirectoryLines) << lines;
  }
  // Text that only grows once converted counts as converted.
  std::string wide(size_t(kMaxDirectoryBytes / 4 * 3), '\0');
  wide[0] = char(0xFF), wide[1] = char(0xFE);
  for (size_t i = 2; i + 1 < wide.size(); i += 2) wide[i] = 'a', wide[i + 1] = char(0x20);  // U+2061: 3 bytes
  EXPECT_FALSE(TPackageDirectory::Read(wide));
}

TEST(PackageBounds, SectionsOfOneNameMergeWithoutSlowingLookUps) {
  // Every repetition of a name used to probe past all earlier ones.
  constexpr int kCount = 200000;
  std::string text;
  for (int i = 0; i < kCount; ++i) text += "[same]\r\n_ps=" + std::to_string(i) + "\r\n";
  text += "[other]\r\n_ps=7\r\n";
  std::unique_ptr<TPackageDirectory> directory = TPackageDirectory::Read(text);
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->Value("SAME", "_ps"), std::to_string(kCount - 1));
  EXPECT_EQ(directory->Value("other", "_ps"), "7");
  EXPECT_FALSE(directory->HasSection("none"));
}

class StoredBombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ =
        WritePackage(dir_, "stored.pkg",
                     {{"Project.zol", kProject, TStorageMethod::Stored},
                      {"bomb.bin", DeflatedRun("", 600 * kMiB, '\0'), TStorageMethod::Compressed},
                      {"full.bin", DeflatedRun("", kMaxStoredFileBytes, 'f'), TStorageMethod::Compressed}});
    package_ = MakeRef<TZolUnpack>(path_);
    ASSERT_TRUE(package_->IsOpen()) << package_->Error();
  }

  test::TempDir dir_;
  std::string path_;
  TRef<TZolUnpack> package_;
};

TEST_F(StoredBombTest, AStoredFileInflatingPastItsCeilingFailsAsItsOwnReadError) {
  auto source = MakeRef<TPackedFileSource>(package_);
  // Opening inflates nothing; the first question for the size inflates up to
  // the ceiling, and no further.
  TRef<TStream> opened = source->Open("bomb.bin");
  ASSERT_TRUE(opened);
  try {
    opened->GetSize();
    FAIL() << "a bomb has a size";
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), kInflateCeilingMessage);
  }
  // Through the accessor the failure is met by the reader, as a stream error.
  auto accessor = MakeRef<TFileAccessor>(source);
  TRef<TStream> stream = accessor->OpenStream("bomb.bin");
  ASSERT_TRUE(stream) << "the file is there";
  EXPECT_THROW(stream->GetSize(), EStreamError);
  // The package itself stays usable.
  EXPECT_EQ(test::ReadAll(*accessor->OpenStream("Project.zol")), kProject);
}

TEST_F(StoredBombTest, AStoredFileUpToItsCeilingReadsWhole) {
  auto source = MakeRef<TPackedFileSource>(package_);
  TRef<TStream> stream = source->Open("full.bin");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), kMaxStoredFileBytes);
  stream->SetPosition(kMaxStoredFileBytes - 4);
  char tail[8];
  EXPECT_EQ(stream->Read(tail, sizeof tail), 4u);
  EXPECT_EQ(std::string(tail, 4), "ffff");
}

TEST_F(StoredBombTest, ReadingABombAsFarAsItGoesStopsAtTheCeiling) {
  auto entry = package_->FindEntry("bomb.bin");
  ASSERT_TRUE(entry);
  TRef<TStream> stream =
      TZolUnpack::OpenStoredWindow(package_->OpenHostHandle(), entry->method, entry->size, entry->position);
  std::vector<char> buffer(1 << 20);
  int64_t total = 0;
  try {
    while (size_t n = stream->Read(buffer.data(), buffer.size())) total += int64_t(n);
    FAIL() << "read " << total << " bytes without an error";
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), kInflateCeilingMessage);
  }
  EXPECT_LE(total, kMaxStoredFileBytes);
  EXPECT_GE(total, kMaxStoredFileBytes - int64_t(buffer.size()));
}

// A source that records how far into it anyone has read.
class TWatchedStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  int64_t furthest = 0;
  size_t Read(void* buffer, size_t count) override {
    const size_t got = TMemoryStream::Read(buffer, count);
    furthest = std::max(furthest, GetPosition());
    return got;
  }
};

TEST(CompressedFileStream, OpeningThroughTheAccessorInflatesNothing) {
  test::TempDir dir;
  TPackageWriter writer({true, false, false, ""});
  writer.Add("Project.zol", kProject);
  writer.Add("text.txt", "first line\r\n" + std::string(8 << 20, 'x'));
  const std::string path = dir / "lazy.pkg";
  {
    auto out = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
    writer.Write(*out, 0);
  }
  auto accessor = MakeRef<TFileAccessor>(MakeRef<TPackedFileSource>(MakeRef<TZolUnpack>(path)));
  TRef<TStream> stream = accessor->OpenStream("TEXT.TXT");
  ASSERT_TRUE(stream);
  char head[10];
  stream->ReadBuffer(head, sizeof head);
  EXPECT_EQ(std::string(head, 10), "first line");
  EXPECT_EQ(stream->GetSize(), int64_t(12 + (8 << 20)));
  stream->SetPosition(stream->GetSize() - 1);
  EXPECT_EQ(test::ReadAll(*stream), "x");
}

TEST(CompressedFileStream, InflatesNoFurtherThanTheReaderAsks) {
  const std::string packed = DeflatedRun("head", 64 * kMiB, 'z');
  auto host = MakeRef<TWatchedStream>("junk" + packed);
  TRef<TStream> stream =
      TZolUnpack::OpenStoredWindow(host, int32_t(TStorageMethod::Compressed), int64_t(packed.size()), 4);
  char first[4];
  stream->ReadBuffer(first, sizeof first);
  EXPECT_EQ(std::string(first, 4), "head");
  EXPECT_LE(host->furthest, 4 + 65536) << "one input block at most";
  EXPECT_LT(host->furthest, int64_t(packed.size()) + 4);
}

TEST(CompressedFileStream, ReadsToTheEndWhereverTheOutputBlocksFall) {
  // Sizes around the inflater's own block: the last bytes may wait in zlib
  // after all input is taken.
  for (size_t size : {size_t(65535), size_t(65536), size_t(65537), size_t(3 * 65536), size_t(200000)}) {
    std::string plain(size, '\0');
    for (size_t i = 0; i < size; ++i) plain[i] = char((i * 2654435761u) >> 13);
    auto stream = MakeRef<TCompressedFileStream>(MakeRef<TMemoryStream>(DeflateRaw(plain)));
    EXPECT_EQ(test::ReadAll(*stream), plain) << size;
    auto inflate = MakeRef<TInflateStream>(MakeRef<TMemoryStream>(DeflateRaw(plain)), -1);
    EXPECT_EQ(test::ReadAll(*inflate), plain) << size;
    EXPECT_TRUE(inflate->DataEnded());
  }
}

TEST(CompressedFileStream, SeeksAnywhereAndKeepsOnlySmallFilesWhole) {
  std::string plain(size_t(6 * kMiB), '\0');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = char((i * 131 + i / 7919) & 0xFF);
  const struct {
    const char* label;
    size_t size;
    bool keptWhole;
  } cases[] = {{"small", 3000, true},
               {"at the keep limit", size_t(TCompressedFileStream::kKeepWhole), true},
               {"large", plain.size(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = plain.substr(0, c.size);
    auto stream = MakeRef<TCompressedFileStream>(MakeRef<TMemoryStream>(DeflateRaw(bytes)));
    // The size is asked first, as opening a stored file does.
    EXPECT_EQ(stream->GetSize(), int64_t(c.size));
    EXPECT_EQ(stream->KeptWhole(), c.keptWhole);
    // Forward, back, back to the start, past the end: each read gives the right bytes.
    const int64_t places[] = {int64_t(c.size) / 2, 10, int64_t(c.size) - 5, 0, int64_t(c.size) / 3,
                              int64_t(c.size) + 10};
    for (int64_t at : places) {
      stream->SetPosition(at);
      char got[100];
      const size_t n = stream->Read(got, sizeof got);
      const size_t expected = at >= int64_t(c.size) ? 0 : std::min<size_t>(100, c.size - size_t(at));
      ASSERT_EQ(n, expected) << at;
      EXPECT_EQ(std::string(got, n), bytes.substr(size_t(std::min<int64_t>(at, int64_t(c.size))), n)) << at;
    }
    stream->SetPosition(0);
    EXPECT_EQ(test::ReadAll(*stream), bytes);
  }
}

TEST(BoundedInflater, StopsAtItsCeilingWhileItInflates) {
  const std::string packed = DeflatedRun("", 10 * kMiB, 'a');
  for (int64_t ceiling : {int64_t(0), int64_t(1), int64_t(65535), 10 * kMiB - 1, 10 * kMiB}) {
    SCOPED_TRACE(ceiling);
    TBoundedInflater inflater(TDeflateFormat::Raw, ceiling);
    inflater.Feed(packed.data(), packed.size());
    std::vector<char> out(static_cast<size_t>(kMiB));
    int64_t total = 0;
    while (inflater.State() == TBoundedInflater::TState::Running) {
      const size_t got = inflater.Inflate(out.data(), out.size());
      total += int64_t(got);
      if (got == 0) break;
    }
    const bool fits = ceiling >= 10 * kMiB;
    EXPECT_EQ(inflater.State(),
              fits ? TBoundedInflater::TState::Ended : TBoundedInflater::TState::PastCeiling);
    EXPECT_EQ(total, fits ? 10 * kMiB : ceiling) << "never more than the ceiling";
    EXPECT_EQ(inflater.Failed(), !fits);
  }
}

std::string ZlibWrapped(const std::string& plain) {
  std::string out = "\x78\xDA" + DeflateRaw(plain);
  const uint32_t check =
      uint32_t(adler32(1, reinterpret_cast<const Bytef*>(plain.data()), uInt(plain.size())));
  for (int i = 0; i < 4; ++i) out += char(check >> (24 - 8 * i));
  return out;
}

TEST(BoundedInflater, InflatesBothFormatsAndNamesBrokenData) {
  const std::string plain = "picture payload, picture payload, picture payload";
  std::vector<uint8_t> out;
  const std::string raw = DeflateRaw(plain);
  const struct {
    const char* label;
    std::string data;
    TInflateResult result;
  } cases[] = {
      {"raw", raw, TInflateResult::Ok},
      {"zlib", ZlibWrapped(plain), TInflateResult::Ok},
      {"cut short", raw.substr(0, raw.size() / 2), TInflateResult::Broken},
      {"not deflate", std::string(16, '\xFF'), TInflateResult::Broken},
      {"empty", "", TInflateResult::Broken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(InflateBytes({reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size()}, 1000, out),
              c.result);
    if (c.result == TInflateResult::Ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), plain);
    }
  }
  EXPECT_EQ(InflateBytes({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, plain.size() - 1, out),
            TInflateResult::TooLarge);
}

TEST(PackageBounds, PackageToolFailsCleanlyWhenNoSecondHandleOpens) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer runtimes need file handles of their own to check memory";
  test::TempDir dir;
  TPackageWriter writer({true, false, false, "5.6"});
  writer.Add("Project.zol", kProject);
  writer.Add("a.txt", std::string(5000, 'a'));
  const std::string path = dir / "small.pkg";
  {
    auto out = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
    writer.Write(*out, 0);
  }
  // Standard input, output and error, then the package: no room for the
  // handle its directory is read through. Handles this test inherited (from
  // a test runner) must not reach the tool and take that room.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    if (fd > 2) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  for (const char* command : {"list", "verify", "extract"}) {
    SCOPED_TRACE(command);
    std::string line = "ulimit -n 4; exec " + test::ShellQuote(test::BuiltProgram("zolpack")) + " " +
                       command + " " + test::ShellQuote(path);
    if (std::string(command) == "extract") line += " " + test::ShellQuote(dir / "out");
    // The limit is set by an inner shell, after the outer one has put the
    // output where the test reads it.
    const test::RunResult run = test::RunCommand("sh -c " + test::ShellQuote(line));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Cannot open file"), std::string::npos) << run.err;
  }
}

// The largest resident set of any program this test ran and waited for.
int64_t ChildrenPeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return int64_t(usage.ru_maxrss) / 1024;
}

// Writes the crafted packages into DIR: the largest directories and project
// texts the bounds let through, and bombs past every bound.
void WriteCraftedPackages(const test::TempDir& dir) {
  const std::string jpegHead("\xFF\xD8\xFF\xE0", 4);
  const TStored project{"Project.zol", kProject, TStorageMethod::Stored};
  const std::string projectEntry =
      "[Project.zol]\r\n_ps=0\r\n_sz=" + std::to_string(kProject.size()) + "\r\n";
  // The most a directory may hold: long names up to its ceiling.
  TDeflater listing;
  listing.Add(projectEntry);
  for (int64_t i = 0, size = int64_t(projectEntry.size()); size < kMaxDirectoryBytes - 2000; ++i) {
    const std::string entry =
        "[" + std::to_string(i) + std::string(1000, 'n') + "]\r\n_ps=0\r\n_sz=0\r\n_pm=0\r\n";
    listing.Add(entry);
    size += int64_t(entry.size());
  }
  // The most lines a directory may hold, as files.
  TDeflater lines;
  lines.Add(projectEntry);
  for (int64_t i = 1; i * 4 + 4 <= kMaxDirectoryLines; ++i)
    lines.Add("[f" + std::to_string(i) + "]\r\n_ps=0\r\n_sz=0\r\n_pm=0\r\n");
  // Project texts at what their trees may cost: many keys, many sections.
  // Lines of 30 bytes each: the cost of one is 2 * 30 + kProjectLineCost.
  const int64_t costlyLines = kMaxProjectTreeCost / (60 + kProjectLineCost) - 2;
  TDeflater keys, sections;
  keys.Add("[Main]\r\n");
  sections.Add("[Main]\r\n");
  for (int64_t i = 0; i < costlyLines; ++i) {
    char line[40];
    snprintf(line, sizeof line, "k%09lld=vvvvvvvvvvvvvvvvv\r\n", static_cast<long long>(i));
    keys.Add(line);
    snprintf(line, sizeof line, "[Slide%09lld____________]\r\n", static_cast<long long>(i));
    sections.Add(line);
  }

  // Each package is written as it is made, so only one is ever in memory.
  WritePackage(dir, "directory-bomb.pkg", {project}, DeflatedRun(projectEntry + ";", 1024 * kMiB, 'd'));
  WritePackage(dir, "long-names.pkg", {project}, listing.Finish());
  WritePackage(dir, "many-lines.pkg", {project}, lines.Finish());
  WritePackage(
      dir, "stored-bombs.pkg",
      {project,
       {"bomb.jpg", DeflatedRun(jpegHead, 1024 * kMiB, '\0'), TStorageMethod::Compressed},
       {"big.jpg", DeflatedRun(jpegHead, 250 * kMiB, '\0'), TStorageMethod::Compressed},
       {"bomb.png", DeflatedRun("\x89PNG\r\n\x1A\n", 1024 * kMiB, 'p'), TStorageMethod::Compressed}});
  WritePackage(dir, "project-bomb.pkg",
               {{"Project.zol", DeflatedRun("[Main]\r\n", 1024 * kMiB, ';'), TStorageMethod::Compressed}});
  WritePackage(dir, "project-keys.pkg", {{"Project.zol", keys.Finish(), TStorageMethod::Compressed}});
  WritePackage(dir, "project-sections.pkg", {{"Project.zol", sections.Finish(), TStorageMethod::Compressed}});
}

// Runs WORK in a child process and waits for it: what it allocates never
// counts toward this process's peak.
bool RunInChild(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      work();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PackageBounds, ProgramsStayWithin512MiBAndExitNormallyOnCraftedPackages) {
  test::TempDir dir;
  // A program started from here counts this process's own peak as its own
  // (it is spawned sharing our memory): the packages are made elsewhere.
  ASSERT_TRUE(RunInChild([&] { WriteCraftedPackages(dir); }));
  const std::pair<const char*, const char*> packages[] = {
      {"directory bomb", "directory-bomb.pkg"},
      {"directory of long names", "long-names.pkg"},
      {"directory of many lines", "many-lines.pkg"},
      {"stored bombs", "stored-bombs.pkg"},
      {"project bomb", "project-bomb.pkg"},
      {"project of many keys", "project-keys.pkg"},
      {"project of many sections", "project-sections.pkg"},
  };
  // Sanitizers keep freed memory aside and add their own: allow for it there.
  const int64_t limitMiB = kSanitized ? 1024 : 512;
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  ASSERT_LT(int64_t(self.ru_maxrss) / 1024, limitMiB / 4) << "the test itself grew too large to measure with";
  const std::string zolpack = test::ShellQuote(test::BuiltProgram("zolpack"));
  const std::string viewer =
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer"));
  for (const auto& [label, file] : packages) {
    SCOPED_TRACE(label);
    const std::string quoted = test::ShellQuote(dir / file);
    std::vector<std::string> commands = {zolpack + " list " + quoted, zolpack + " verify " + quoted,
                                         viewer + " -info -exename " + quoted};
    // Extracting a stored bomb would write its 512 MiB to disk first.
    if (std::string(label) == "directory bomb")
      commands.push_back(zolpack + " extract " + quoted + " " + test::ShellQuote(dir / "out"));
    if (std::string(label) == "stored bombs")
      for (const char* picture : {"bomb.jpg", "big.jpg", "bomb.png"})
        commands.push_back(viewer + " " + quoted + " -picture " + picture + " -o " +
                           test::ShellQuote(dir / "p.png"));
    for (const std::string& command : commands) {
      const test::RunResult run = test::RunCommand(command);
      EXPECT_TRUE(run.exitCode >= 0 && run.exitCode <= 2)
          << command << " ended with " << run.exitCode << ": " << run.err;
      EXPECT_LE(ChildrenPeakMiB(), limitMiB) << command;
    }
  }
}

}  // namespace
}  // namespace zol
