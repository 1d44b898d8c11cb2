// Package reading against the bare work it rests on, measured in one run:
//  - opening a package of 10,000 stored files and reading one, against
//    inflating its directory alone with zlib;
//  - reading a large ciphered file through window + cipher, against plain
//    reads of the same bytes;
//  - opening and reading compressed stored files (one kept whole once sized,
//    one inflated as it is read after a sizing pass), against inflating the
//    same bytes with zlib alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "package/crypt_stream.h"
#include "package/package_writer.h"
#include "package/packed_file_source.h"
#include "package/partial_stream.h"
#include "package/zol_unpack.h"

namespace {

namespace fs = std::filesystem;

// Every scratch file goes into one folder named with the process id, and main removes that folder
// after the run.
std::string ScratchFile(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("zol-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return (folder / name).string();
}

// 10,000 small stored files; built once.
const std::string& ManyFilesPackage() {
  // The package is built on the first call only. It holds the project file plus 10,000 entries of
  // 64 bytes each, spread over 37 folders and written with the writer's default options.
  static const std::string path = [] {
    std::string file = ScratchFile("many.pkg");
    zol::TPackageWriter writer({});
    writer.Add("Project.zol", "[Main]\r\n");
    for (int i = 0; i < 10000; ++i)
      writer.Add("pictures\\folder " + std::to_string(i % 37) + "\\photo_" + std::to_string(i) + ".jpg",
                 std::string(64, char('a' + i % 26)));
    auto out = zol::MakeRef<zol::TFileStream>(file, zol::TFileStream::Mode::Create);
    writer.Write(*out, 0);
    return file;
  }();
  return path;
}

// The raw-deflate directory bytes of that package.
std::string DirectoryBytes(const std::string& path, int64_t& start, int64_t& length) {
  auto unpack = zol::MakeRef<zol::TZolUnpack>(path);
  auto host = zol::MakeRef<zol::TFileStream>(path, zol::TFileStream::Mode::Read);
  const int64_t end = host->GetSize();
  // The 8 bytes just before the last 4 of the package are read as a little-endian 64-bit offset of
  // the directory, which runs from there to 12 bytes before the end.
  unsigned char s[8];
  host->SetPosition(end - 12);
  host->ReadBuffer(s, 8);
  start = 0;
  // Walking from the top byte down shifts each byte in below the previous ones: bytes 10 02 00 00
  // 00 00 00 00 give start 0x0210 = 528.
  for (int i = 7; i >= 0; --i) start = (start << 8) | s[i];
  length = end - 12 - start;
  std::string bytes(size_t(length), '\0');
  host->SetPosition(start);
  host->ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void BM_OpenPackageAndReadOneFile(benchmark::State& state) {
  const std::string& path = ManyFilesPackage();
  char buffer[128];
  for (auto _ : state) {
    auto package = zol::MakeRef<zol::TZolUnpack>(path);
    auto source = zol::MakeRef<zol::TPackedFileSource>(package);
    // Since 5000 % 37 = 5, this entry was written as "pictures\folder 5\photo_5000.jpg"; the name
    // here differs only in letter case. Each iteration opens the package anew, so reading its
    // directory is timed.
    auto stream = source->Open("Pictures\\Folder 5\\PHOTO_5000.jpg");
    benchmark::DoNotOptimize(stream->Read(buffer, sizeof buffer));
  }
}
BENCHMARK(BM_OpenPackageAndReadOneFile)->Unit(benchmark::kMillisecond);

void BM_InflateDirectoryWithZlib(benchmark::State& state) {
  int64_t start = 0, length = 0;
  // Only start and length are used. The timed loop reads the bytes again from the file, as the
  // package would.
  const std::string packed = DirectoryBytes(ManyFilesPackage(), start, length);
  std::vector<unsigned char> out(1 << 16);
  for (auto _ : state) {
    // Read it from the file as the package does, then inflate it whole.
    int fd = open(ManyFilesPackage().c_str(), O_RDONLY);
    std::string bytes(size_t(length), '\0');
    pread(fd, bytes.data(), bytes.size(), start);
    close(fd);
    z_stream zs{};
    // Window bits of -15 select raw deflate, with no zlib header or checksum.
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    int rc;
    do {
      zs.next_out = out.data();
      zs.avail_out = uInt(out.size());
      rc = inflate(&zs, Z_NO_FLUSH);
    } while (rc == Z_OK);
    inflateEnd(&zs);
    benchmark::DoNotOptimize(zs.total_out);
  }
}
BENCHMARK(BM_InflateDirectoryWithZlib)->Unit(benchmark::kMillisecond);

constexpr int64_t kLargeSize = 200LL * 1024 * 1024;

const std::string& LargeFile() {
  // The file is 200 copies of a 1 MiB block with the pattern i * 31 + 7, written once per process.
  static const std::string path = [] {
    std::string file = ScratchFile("large.bin");
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 31 + 7);
    FILE* out = fopen(file.c_str(), "wb");
    for (int64_t written = 0; written < kLargeSize; written += int64_t(block.size()))
      fwrite(block.data(), 1, block.size(), out);
    fclose(out);
    return file;
  }();
  return path;
}

void BM_ReadThroughWindowAndCipher(benchmark::State& state) {
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    auto host = zol::MakeRef<zol::TFileStream>(LargeFile(), zol::TFileStream::Mode::Read);
    auto window = zol::MakeRef<zol::TPartialStream>(host, kLargeSize, 0);
    // A new host, window and cipher are made each iteration, so their setup is part of the timed
    // read.
    auto cipher = zol::MakeRef<zol::TCryptStream>(window, zol::kPackageCipherKey);
    while (cipher->Read(buffer.data(), buffer.size()) > 0) {
    }
  }
  // Setting bytes processed makes the report show throughput, comparable with BM_PlainRead over
  // the same 200 MiB.
  state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(BM_ReadThroughWindowAndCipher)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainRead(benchmark::State& state) {
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    int fd = open(LargeFile().c_str(), O_RDONLY);
    // read returns 0 at end of file and -1 on error, and either ends the loop.
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
  }
  state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A package holding two compressed files: 1 MiB (kept whole once sized) and
// 32 MiB (inflated as read), of text-like bytes that deflate about 4:1.
std::string CompressiblePlain(size_t size) {
  std::string plain(size, '\0');
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // The literal holds 53 characters, so an index of 0 to 52 never reaches its terminating NUL.
    plain[i] = "the quick brown fox jumps over a lazy dog 0123456789\n"[(state >> 16) % 53];
  }
  return plain;
}

constexpr int64_t kSmallCompressed = int64_t(1) << 20;
constexpr int64_t kLargeCompressed = int64_t(32) << 20;

const std::string& CompressedPackage() {
  static const std::string path = [] {
    std::string file = ScratchFile("compressed.pkg");
    zol::TPackageWriter writer({true, false, false, ""});
    writer.Add("Project.zol", "[Main]\r\n");
    writer.Add("small.txt", CompressiblePlain(size_t(kSmallCompressed)));
    writer.Add("large.txt", CompressiblePlain(size_t(kLargeCompressed)));
    auto out = zol::MakeRef<zol::TFileStream>(file, zol::TFileStream::Mode::Create);
    writer.Write(*out, 0);
    return file;
  }();
  return path;
}

void ReadStoredFile(benchmark::State& state, const char* name, int64_t size) {
  // The package and source are opened once. Each iteration times opening the file by name and
  // reading it to the end.
  auto package = zol::MakeRef<zol::TZolUnpack>(CompressedPackage());
  auto source = zol::MakeRef<zol::TPackedFileSource>(package);
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    // As a reader does: open (which asks the size), then read it all.
    auto stream = source->Open(name);
    int64_t total = 0;
    while (size_t n = stream->Read(buffer.data(), buffer.size())) total += int64_t(n);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void InflateStoredFileWithZlib(benchmark::State& state, const char* name, int64_t size) {
  auto package = zol::MakeRef<zol::TZolUnpack>(CompressedPackage());
  // entry->size is taken as the stored length at entry->position, and those bytes are read whole
  // each iteration before inflating.
  const auto entry = package->FindEntry(name);
  std::vector<unsigned char> out(1 << 16);
  for (auto _ : state) {
    int fd = open(CompressedPackage().c_str(), O_RDONLY);
    std::string bytes(size_t(entry->size), '\0');
    pread(fd, bytes.data(), bytes.size(), entry->position);
    close(fd);
    z_stream zs{};
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    int rc;
    do {
      zs.next_out = out.data();
      zs.avail_out = uInt(out.size());
      rc = inflate(&zs, Z_NO_FLUSH);
    } while (rc == Z_OK);
    inflateEnd(&zs);
    benchmark::DoNotOptimize(zs.total_out);
  }
  // Bytes are counted at the uncompressed size, so the throughput matches ReadStoredFile for the
  // same file.
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_ReadSmallCompressedFile(benchmark::State& state) {
  ReadStoredFile(state, "small.txt", kSmallCompressed);
}
BENCHMARK(BM_ReadSmallCompressedFile)->Unit(benchmark::kMillisecond);
void BM_InflateSmallFileWithZlib(benchmark::State& state) {
  InflateStoredFileWithZlib(state, "small.txt", kSmallCompressed);
}
BENCHMARK(BM_InflateSmallFileWithZlib)->Unit(benchmark::kMillisecond);
void BM_ReadLargeCompressedFile(benchmark::State& state) {
  ReadStoredFile(state, "large.txt", kLargeCompressed);
}
BENCHMARK(BM_ReadLargeCompressedFile)->Unit(benchmark::kMillisecond);
void BM_InflateLargeFileWithZlib(benchmark::State& state) {
  InflateStoredFileWithZlib(state, "large.txt", kLargeCompressed);
}
BENCHMARK(BM_InflateLargeFileWithZlib)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing at exit.
  fs::remove_all(fs::temp_directory_path() / ("zol-bench-" + std::to_string(getpid())), ec);
  return 0;
}
