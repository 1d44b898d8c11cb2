/*
 * Writes a package. Each file's bytes go out in order: deflated when that is smaller, otherwise
 * stored as they are or ciphered. Meanwhile a directory records each file's position, size and
 * method. Then come the deflated directory, the directory's offset from the package start, the
 * marker and, for a package inside a host, the package's total length.
 */
#include "package/package_writer.h"

#include <zlib.h>

#include <algorithm>

#include "foundation/ini_file.h"
#include "foundation/ini_value.h"
#include "foundation/memory_stream.h"
#include "package/package_names.h"
#include "package/zol_unpack.h"

namespace zol {
namespace {

// Little-endian, eight bytes, whatever the machine's byte order.
void WriteInt64(TStream& out, int64_t value) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
  out.WriteBuffer(bytes, sizeof bytes);
}

// XOR with the key repeated over the bytes, so applying it twice gives back the input.
std::string Cipher(std::string bytes) {
  const std::string_view key = kPackageCipherKey;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
  return bytes;
}

}  // namespace

std::string DeflateRaw(std::string_view bytes) {
  z_stream zs{};
  // Negative window bits (-15) ask zlib for raw deflate, with no header or checksum.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EStreamError("Cannot compress: out of memory");
  std::string out;
  char block[65536];
  int rc = Z_OK;
  // zlib counts in 32 bits: files of any size go in pieces.
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0 && !bytes.empty()) {
      // Pieces of at most 1 GiB fit in uInt. The next piece is fed only once zlib has taken all of
      // the current one.
      const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
      zs.avail_in = uInt(piece);
      bytes.remove_prefix(piece);
    }
    zs.next_out = reinterpret_cast<Bytef*>(block);
    zs.avail_out = sizeof block;
    // Z_FINISH is passed once all input has been handed over. zlib then keeps returning Z_OK until
    // all of its output is out, and finally returns Z_STREAM_END.
    rc = deflate(&zs, bytes.empty() ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible in this call, not a failure.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&zs);
      throw EStreamError("Cannot compress: " + std::string(zError(rc)));
    }
    out.append(block, sizeof block - zs.avail_out);
  }
  deflateEnd(&zs);
  return out;
}

void TPackageWriter::Add(std::string name, std::string bytes) {
  files_.push_back({PackageKey(name), std::move(bytes)});
}

void TPackageWriter::Write(TStream& out, int64_t hostSize) const {
  const int64_t base = hostSize;
  auto directory = MakeRef<TIniFile>();
  TIniSection* protection = directory->SectionOrCreate("$protection$");
  // Positions count from the start of the host file, so after a 1000-byte host the first file is
  // recorded at 1000.
  int64_t position = base;
  for (const File& file : files_) {
    TStorageMethod method = TStorageMethod::Stored;
    std::string stored;
    if (options_.compress) {
      stored = DeflateRaw(file.bytes);
      if (stored.size() < file.bytes.size()) method = TStorageMethod::Compressed;
    }
    // A deflate that isn't smaller is discarded. The file then goes stored, or ciphered when that
    // option is on.
    if (method == TStorageMethod::Stored) {
      stored = options_.cipher ? Cipher(file.bytes) : file.bytes;
      if (options_.cipher) method = TStorageMethod::Ciphered;
    }
    out.WriteBuffer(stored.data(), stored.size());
    TIniSection* section = directory->SectionOrCreate(EscapePackageName(file.name));
    SetInt64(section->FindOrCreate("_ps"), position);
    SetInt64(section->FindOrCreate("_sz"), int64_t(stored.size()));
    SetInt(section->FindOrCreate("_pm"), int32_t(method));
    position += int64_t(stored.size());
  }
  SetInt64(protection->FindOrCreate("strucpos"), position);
  SetBool(protection->FindOrCreate("allowmodify"), options_.allowModify);
  SetString(protection->FindOrCreate("zolversion"), options_.version);

  auto text = MakeRef<TMemoryStream>();
  directory->Save(*text, true);
  const std::string packed = DeflateRaw(text->View());
  out.WriteBuffer(packed.data(), packed.size());
  // position - base is the total length of the stored files, which is the directory's offset
  // within the package.
  WriteInt64(out, position - base);
  out.WriteBuffer(kPackageMarker, 4);
  // The package's total length: files, directory, the 8-byte offset and the 4-byte marker. For
  // example, 100 bytes of files and a 40-byte directory give 152.
  if (hostSize > 0) WriteInt64(out, position + int64_t(packed.size()) + 12 - base);
}

}  // namespace zol
