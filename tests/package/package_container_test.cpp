/*
 * Exercises the package container end to end. Most tests write the fixed set from Files() with
 * TPackageWriter, sometimes after bytes of a host program, then open the result with TZolUnpack
 * and read every file back through TPackedFileSource. Hand-built packages (stored bytes,
 * raw-deflated directory text, an 8-byte directory offset and a ".dne" marker) reach directory
 * cases the writer never produces. Later tests cover name escaping, file-map and rotation parsing,
 * TMappedFileSource, and the show locators. Several tests change process-wide state (colour
 * selection, path modifiers, the current folder) and set it back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "package/colour_selection.h"
#include "package/package_names.h"
#include "package/package_writer.h"
#include "package/packed_file_source.h"
#include "package/path_modifiers.h"
#include "package/show_locator.h"
#include "package/zol_unpack.h"
#include "support/temp_dir.h"
#include "support/stream_text.h"

namespace zol {
namespace {

using test::ReadAll;

// Deterministic filler bytes: byte i is the low 8 bits of i*seed + i/7, so with seed 13 byte 7 is
// 91 + 1 = 92; the i/7 term keeps the sequence from repeating on a short period.
std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * seed + i / 7) & 0xFF);
  return bytes;
}

// One stored file: the name it is added under and its exact contents.
struct Stored {
  std::string name, bytes;
};

// The one file set every written package holds, built once. It covers a bracketed name in a
// backslash subfolder, a large run of one byte, and an empty file so a zero size is read back too.
const std::vector<Stored>& Files() {
  static const std::vector<Stored> files = {
      {"Project.zol", "\xEF\xBB\xBF[Main]\r\nZolVersion=5.6\r\n"},
      {"pics\\photo [1].jpg", Pattern(5000, 13)},
      {"music\\song.mp3", std::string(20000, 'a')},  // compresses well
      {"empty.txt", ""},
  };
  return files;
}

// Writes a package of Files() into PATH after HOST bytes of host program.
void WritePackage(const std::string& path, const TPackageOptions& options, const std::string& host = "") {
  TPackageWriter writer(options);
  for (const Stored& file : Files()) writer.Add(file.name, file.bytes);
  // Host bytes go first; passing their length to Write is what later makes the reader report that
  // length as Base().
  auto out = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
  out->WriteBuffer(host.data(), host.size());
  writer.Write(*out, int64_t(host.size()));
}

// An ASSERT failure here returns from this helper only, so the calling loop still runs its
// remaining checks.
void ExpectEveryFileReads(TZolUnpack& package) {
  auto source = MakeRef<TPackedFileSource>(TRef<TZolUnpack>(&package));
  for (const Stored& file : Files()) {
    TRef<TStream> stream = source->Open(file.name);
    ASSERT_TRUE(stream) << file.name;
    EXPECT_EQ(ReadAll(*stream), file.bytes) << file.name;
  }
}

TEST(PackageContainer, StandAloneAndAppendedPackagesReadTheSame) {
  test::TempDir dir;
  struct Case {
    const char* label;
    TPackageOptions options;
    std::string host;
  };
  const std::string host = "\x7F" "ELF host program bytes" + Pattern(3000, 3);
  // The option fields are, in order, compress, cipher, allow-modify (as the moved-package test
  // sets it) and the version text.
  const Case cases[] = {
      {"stored", {false, false, false, "5.6"}, ""},
      {"compressed", {true, false, false, "5.6"}, ""},
      {"ciphered", {false, true, false, "5.6"}, ""},
      {"both", {true, true, false, "5.6"}, ""},
      {"appended", {false, false, false, "5.6"}, host},
      {"appended compressed ciphered", {true, true, false, "5.6"}, host},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir / (std::string(c.label) + ".pkg");
    WritePackage(path, c.options, c.host);
    auto package = MakeRef<TZolUnpack>(path);
    ASSERT_TRUE(package->IsOpen()) << package->Error();
    // Base() is where the package starts after the host bytes, and Delta() stays 0 because nothing
    // was inserted after writing.
    EXPECT_EQ(package->Base(), int64_t(c.host.size()));
    EXPECT_EQ(package->Delta(), 0);
    EXPECT_EQ(package->Version(), "5.6");
    ExpectEveryFileReads(*package);
    // The upper-case lookup shows that entry names match regardless of letter case.
    auto song = package->FindEntry("MUSIC\\SONG.MP3");
    ASSERT_TRUE(song);
    // Compression takes precedence when both options are set: "both" expects 1, "ciphered" alone
    // expects 2, and plain storage expects 0.
    EXPECT_EQ(song->method, c.options.compress ? 1 : c.options.cipher ? 2 : 0);
  }
}

TEST(PackageContainer, MovedPackageOpensOnlyWhenModificationIsAllowed) {
  test::TempDir dir;
  const std::string host = "host program" + Pattern(1000, 5);
  const int64_t k = 777;
  for (bool allow : {true, false}) {
    std::string path = dir / (allow ? "allowed.exe" : "refused.exe");
    // Compressed and ciphered, with the third field deciding whether a moved package may still
    // open.
    WritePackage(path, {true, true, allow, "5.6"}, host);
    // Bytes put in front of the package move every stored file by k.
    std::string bytes = test::ReadFile(path);
    // Rewrites the file with k filler bytes in front, so every stored offset is now k too small.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size_t(k), 'X') << bytes;

    auto package = MakeRef<TZolUnpack>(path);
    if (allow) {
      ASSERT_TRUE(package->IsOpen()) << package->Error();
      // The reader measures the shift as exactly 777 and still finds every file.
      EXPECT_EQ(package->Delta(), k);
      ExpectEveryFileReads(*package);
    } else {
      EXPECT_FALSE(package->IsOpen());
      EXPECT_EQ(package->Error(), "Slide-show File Modified");
    }
  }
}

// Builds a package by hand around a directory text, for directories the
// writer would never make.
std::string HandMadePackage(const std::string& stored, const std::string& directoryText) {
  // Layout read by TZolUnpack: stored bytes, then the deflated directory, then the directory start
  // as 8 bytes, least significant first, then the ".dne" marker. With stored "0123456789" the
  // offset is 10, written as 0A followed by seven zero bytes.
  std::string packed = DeflateRaw(directoryText);
  std::string bytes = stored + packed;
  int64_t s = int64_t(stored.size());
  for (int i = 0; i < 8; ++i) bytes += char(uint64_t(s) >> (8 * i));
  return bytes + ".dne";
}

TEST(PackageContainer, DirectoryChecksAndEntryRules) {
  test::TempDir dir;
  struct Case {
    const char* label;
    std::string directory;
    std::string error;  // "" when the package opens
  };
  // The real directory start is 10. A missing strucpos or a strucpos of 10 opens, 4 counts as a
  // move, 11 lies past the real start and is damage even when moves are allowed, and a non-number
  // is damage too.
  const Case cases[] = {
      {"strucpos matches", "[$protection$]\r\nstrucpos=10\r\n", ""},
      {"strucpos missing", "[$protection$]\r\n", ""},
      {"moved, not allowed", "[$protection$]\r\nstrucpos=4\r\n", "Slide-show File Modified"},
      {"moved, allowed", "[$protection$]\r\nstrucpos=4\r\nallowmodify=1\r\n", ""},
      {"beyond the directory", "[$protection$]\r\nstrucpos=11\r\nallowmodify=1\r\n", "Slide-show File Damaged"},
      {"not a number", "[$protection$]\r\nstrucpos=ten\r\nallowmodify=1\r\n", "Slide-show File Damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir.Write("p.pkg", HandMadePackage("0123456789", c.directory));
    auto package = MakeRef<TZolUnpack>(path);
    // Open exactly when no error text is expected.
    EXPECT_EQ(package->IsOpen(), c.error.empty());
    EXPECT_EQ(package->Error(), c.error);
  }

  // Section names are stored escaped, so "<1>" stands for "[1]" and "#09" for a tab. Only sections
  // carrying both _ps and _sz become entries.
  std::string entries =
      "[$protection$]\r\n[Photo <1>.JPG]\r\n_ps=2\r\n_sz=3\r\n[only position]\r\n_ps=0\r\n"
      "[only size]\r\n_sz=4\r\n[Tab#09Name]\r\n_ps=5\r\n_sz=2\r\n";
  auto package = MakeRef<TZolUnpack>(dir.Write("e.pkg", HandMadePackage("0123456789", entries)));
  ASSERT_TRUE(package->IsOpen());
  auto photo = package->FindEntry("photo [1].jpg");
  ASSERT_TRUE(photo) << "brackets become angle brackets, letter case does not matter";
  // Position 2 with size 3 selects "234" out of the stored "0123456789".
  EXPECT_EQ(photo->position, 2);
  EXPECT_EQ(photo->size, 3);
  EXPECT_FALSE(package->FindEntry("only position"));
  EXPECT_FALSE(package->FindEntry("only size"));
  EXPECT_TRUE(package->FindEntry("Tab\tName"));
  EXPECT_FALSE(package->FindEntry("missing.jpg"));
  auto source = MakeRef<TPackedFileSource>(package);
  EXPECT_EQ(ReadAll(*source->Open("PHOTO [1].jpg")), "234");
}

TEST(PackageContainer, FilesThatHoldNoPackage) {
  test::TempDir dir;
  auto missing = MakeRef<TZolUnpack>(dir / "missing.exe");
  EXPECT_FALSE(missing->IsOpen());
  EXPECT_EQ(missing->Error(), "Slideshow File not Found");

  // Files with no marker, including an empty one, are simply not packages: IsOpen() is false but
  // Error() stays empty, unlike the failures above.
  for (const std::string& bytes : {std::string(), std::string("abc"), std::string(100, 'x')}) {
    auto plain = MakeRef<TZolUnpack>(dir.Write("plain.bin", bytes));
    EXPECT_FALSE(plain->IsOpen());
    EXPECT_EQ(plain->Error(), "");
  }
  // A marker with a directory start outside the file.
  std::string bogus = "xx" + std::string("\xFF\xFF\xFF\x7F\0\0\0\0", 8) + ".dne";
  // The bad offset fails inside the constructor as an EStreamError instead of being reported
  // through Error().
  EXPECT_THROW(MakeRef<TZolUnpack>(dir.Write("bogus.bin", bogus)), EStreamError);
  // A directory that does not inflate.
  std::string corrupt = std::string("\xFF\xFF\xFF\xFF", 4) + std::string("\0\0\0\0\0\0\0\0", 8) + ".dne";
  // The offset 0 points at the four filler bytes, which are not valid raw deflate; any exception
  // type is accepted.
  EXPECT_ANY_THROW(MakeRef<TZolUnpack>(dir.Write("corrupt.bin", corrupt)));
}

TEST(PackageNames, EscapingForDirectorySections) {
  const std::pair<std::string, std::string> cases[] = {
      {"a[1].jpg", "a<1>.jpg"},
      {std::string("x\x01y"), "x#01y"},
      {"\x1F", "#1F"},
      {"plain\\folder\\file.png", "plain\\folder\\file.png"},
  };
  // Brackets become angle brackets, bytes below 0x20 become '#' plus two upper-case hex digits,
  // and backslashes pass through unchanged.
  for (const auto& [name, escaped] : cases) EXPECT_EQ(EscapePackageName(name), escaped);
  // PackageKey turns forward slashes into backslashes.
  EXPECT_EQ(PackageKey("a/b\\c"), "a\\b\\c");
}

TEST(FileMaps, MappingsAndRotationsFromTheProject) {
  struct MapCase {
    std::string line, name, target;
    bool valid;
  };
  // A mapping needs a leading ';', a non-empty name and target around '=', and optional quotes,
  // which are removed. Surrounding spaces are trimmed, and a quoted name may itself contain '='.
  const MapCase maps[] = {
      {";logo.png=\"C:\\Art\\New Logo.png\"", "logo.png", "C:\\Art\\New Logo.png", true},
      {"; \"a=b.png\" = c.png ", "a=b.png", "c.png", true},
      {";=target", "", "", false},
      {";name=", "", "", false},
      {"no equals", "", "", false},
  };
  for (const MapCase& c : maps) {
    std::string name, target;
    EXPECT_EQ(ParseFileMapping(c.line, name, target), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(target, c.target);
    }
  }
  struct RotationCase {
    std::string line;
    bool valid;
    std::string name;
    int code;
  };
  // A rotation needs the leading ';', a quoted name and a numeric code. As the second case shows,
  // quotes inside the name survive in the result.
  const RotationCase rotations[] = {
      {";\"pics\\a.jpg\"=6", true, "pics\\a.jpg", 6},
      {";\"say \"hi\".jpg\"=3", true, "say \"hi\".jpg", 3},
      {"\"a.jpg\"=6", false, "", 0},
      {";\"a.jpg\"=x", false, "", 0},
  };
  for (const RotationCase& c : rotations) {
    std::string name;
    int code = 0;
    EXPECT_EQ(ParseRotationEntry(c.line, name, code), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(code, c.code);
    }
  }
}

TEST(FileMaps, MappedNamesReadTheirTargetAndRotationsTurnPictures) {
  test::TempDir dir;
  std::string target = dir.Write("Art Work/new logo.png", "NEW");
  auto project = MakeRef<TIniFile>();
  // "plain=ignored" lacks the ';' prefix, loop1 and loop2 map to each other, and the rotation
  // codes 6, 3 and 2 are each checked below.
  ASSERT_TRUE(project->Load("[FileMap]\r\n;logo.png=\"" + target + "\"\r\nplain=ignored\r\n;loop1=loop2\r\n"
                            ";loop2=loop1\r\n[RotationState]\r\n;\"turn.jpg\"=6\r\n;\"flip.jpg\"=3\r\n"
                            ";\"mirror.jpg\"=2\r\n"));
  auto source = MakeRef<TMappedFileSource>();
  source->LoadMaps(*project);
  // Matching ignores letter case, and text after '|' does not stop the match.
  for (const char* request : {"logo.png", "LOGO.PNG", "Logo.png|frame"}) {
    TRef<TStream> stream = source->Open(request);
    ASSERT_TRUE(stream) << request;
    EXPECT_EQ(ReadAll(*stream), "NEW");
  }
  EXPECT_EQ(source->MappedTarget("plain"), nullptr) << "a keyed line maps nothing";
  EXPECT_FALSE(source->Open("loop1")) << "a mapping loop is a missing file";

  int width = 40, height = 30;
  // Code 6 is a quarter turn and swaps the sizes: 40x30 becomes 30x40.
  EXPECT_EQ(source->ImageTransform("TURN.jpg", width, height), TImageTransform::QuarterRight);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(source->ImageTransform("flip.jpg", width, height), TImageTransform::Rotate180);
  EXPECT_EQ(width, 30) << "half a turn keeps the size";
  EXPECT_EQ(source->ImageTransform("mirror.jpg", width, height), std::nullopt) << "code 2 is ignored";
  // A name without a rotation entry gets no transform either.
  EXPECT_EQ(source->ImageTransform("other.jpg", width, height), std::nullopt);
}

TEST(ShowLocator, PackedShowOpensWithItsProjectAndVersion) {
  test::TempDir dir;
  std::string path = dir / "show.exe";
  // Compressed only, behind a four-byte host. "Project.zol" is the only project file in Files(),
  // which is why it is expected below.
  WritePackage(path, {true, false, false, "5.6"}, "host");
  std::string error;
  auto locator = OpenPackedShow(path, error);
  ASSERT_TRUE(locator) << error;
  EXPECT_TRUE(locator->Packed());
  EXPECT_EQ(locator->Version(), "5.6");
  EXPECT_EQ(locator->ProjectFileName(), "Project.zol");
  // The base folder is the package's own folder with a trailing slash.
  EXPECT_EQ(locator->Accessor().BaseFolder(), dir.Path().string() + "/");
  TRef<TStream> photo = locator->Accessor().OpenStream("pics\\photo [1].jpg");
  ASSERT_TRUE(photo);
  EXPECT_EQ(ReadAll(*photo), Files()[1].bytes);

  std::string version;
  EXPECT_TRUE(ReadPackageVersion(path, version));
  EXPECT_EQ(version, "5.6");
  // Returns false for a missing file.
  EXPECT_FALSE(ReadPackageVersion(dir / "none.exe", version));
}

TEST(ShowLocator, PackageWithoutAProjectIsAnOpenError) {
  test::TempDir dir;
  std::string path = dir / "noproject.pkg";
  // Default options, and the only file added is not a project, so the package opens but the show
  // does not.
  TPackageWriter writer({});
  writer.Add("only.jpg", "x");
  auto out = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
  writer.Write(*out, 0);
  // Drops the writer's stream before the file is opened again.
  out.reset();
  std::string error;
  EXPECT_FALSE(OpenPackedShow(path, error));
  EXPECT_EQ(error, "Executable SlideShow Open Error");
  EXPECT_FALSE(OpenPackedShow(dir / "absent.exe", error));
  EXPECT_EQ(error, "Slideshow File not Found");
}

TEST(ShowLocator, ProjectShowMadeOnWindowsFindsItsMediaBesideIt) {
  test::TempDir dir;
  dir.Write("Show/Pictures/Beach.JPG", "JPEG");
  // The recorded executable path is in Windows form and does not exist here.
  std::string project = dir.Write("Show/My Show.zol",
                                  "[Main]\r\nopt_exefn=C:\\Users\\ann\\Desktop\\My Show.exe\r\n"
                                  "ColorManagement=*\r\n");
  auto locator = OpenProjectShow(project);
  ASSERT_TRUE(locator);
  EXPECT_FALSE(locator->Packed());
  // The drive letter is dropped and backslashes become slashes.
  EXPECT_EQ(locator->Accessor().BaseFolder(), "/Users/ann/Desktop/");
  // The authoring path does not exist here; the file is found beside the project.
  for (const char* name : {"C:\\Users\\ann\\Desktop\\Pictures\\beach.jpg", "Pictures\\BEACH.jpg"}) {
    TRef<TStream> stream = locator->Accessor().OpenStream(name);
    ASSERT_TRUE(stream) << name;
    EXPECT_EQ(ReadAll(*stream), "JPEG");
  }
  // Opening the project sets this process-wide selection from its ColorManagement line.
  TColourSelection colour = CurrentColourSelection();
  EXPECT_FALSE(colour.managementOff);
  EXPECT_FALSE(colour.conversionActive) << "\"*\" needs no colour library";
  EXPECT_EQ(colour.profile, TColourSelection::Profile::BuiltIn);
  EXPECT_EQ(colour.name, "DizivAZI");

  // A missing project yields no locator.
  EXPECT_FALSE(OpenProjectShow(dir / "Show/missing.zol"));
}

TEST(ShowLocator, RelativeNamesComeFromTheProjectNotTheCurrentFolder) {
  test::TempDir dir;
  dir.Write("Show/Pictures/beach.jpg", "SHOW");
  dir.Write("Elsewhere/Pictures/beach.jpg", "STRAY");
  std::string project = dir.Write("Show/show.zol", "[Main]\r\n");
  // The player started from a folder holding a same-named file.
  const std::filesystem::path previous = std::filesystem::current_path();
  // Runs from a folder that holds a same-named decoy. The previous folder is restored before any
  // ASSERT can return early, so a failure cannot leave the process in the wrong folder.
  std::filesystem::current_path(dir / "Elsewhere");
  auto locator = OpenProjectShow(project);
  ASSERT_TRUE(locator);
  TRef<TStream> stream = locator->Accessor().OpenStream("Pictures\\beach.jpg");
  std::optional<std::string> resolved = locator->Accessor().ResolveDiskFile("Pictures\\beach.jpg");
  // Only a file the project's folders lack comes from the current folder.
  dir.Write("Elsewhere/only-here.jpg", "HERE");
  TRef<TStream> fallback = locator->Accessor().OpenStream("only-here.jpg");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(stream);
  EXPECT_EQ(ReadAll(*stream), "SHOW");
  ASSERT_TRUE(resolved);
  // The name resolves under the project's folder, not under the current one.
  EXPECT_EQ(*resolved, dir / "Show/Pictures/beach.jpg");
  ASSERT_TRUE(fallback);
  EXPECT_EQ(ReadAll(*fallback), "HERE");
}

TEST(ShowLocator, ColourManagementFollowsTheShow) {
  test::TempDir dir;
  struct Case {
    std::string value;
    bool off, active;
    TColourSelection::Profile profile;
    std::string name;
  };
  using P = TColourSelection::Profile;
  // No key switches management off, "?" uses the display profile, a known name selects a built-in
  // profile, and anything else is treated as a profile file path.
  const Case cases[] = {
      {"", true, false, P::None, ""},
      {"?", false, true, P::Display, ""},
      {"srgb", false, true, P::BuiltIn, "sRGB"},
      {"/profiles/monitor.icc", false, true, P::File, "/profiles/monitor.icc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Cleared before each case and again after the loop, so no case or later test sees an earlier
    // selection.
    SetColourSelection({});
    std::string text = "[Main]\r\n";
    if (!c.value.empty()) text += "ColorManagement=" + c.value + "\r\n";
    auto locator = OpenProjectShow(dir.Write("c.zol", text));
    ASSERT_TRUE(locator);
    TColourSelection colour = CurrentColourSelection();
    EXPECT_EQ(colour.managementOff, c.off);
    EXPECT_EQ(colour.conversionActive, c.active);
    EXPECT_EQ(colour.profile, c.profile);
    EXPECT_EQ(colour.name, c.name);
  }
  SetColourSelection({});
}

TEST(ShowLocator, ProjectPathModifiersReplaceTheProcessList) {
  test::TempDir dir;
  std::string project = dir.Write("pm.zol",
                                  "[PathModifiers]\r\nCount=2\r\nEnv0=%lib%\r\nPath0=" + dir / "lib" +
                                      "\r\nDef0=1\r\nEnv1=%other%\r\nPath1=/x\r\n");
  ASSERT_TRUE(OpenProjectShow(project));
  TPathModifierList list = InstalledPathModifiers();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].token, "%lib%");
  EXPECT_EQ(list[0].target, dir / "lib");
  EXPECT_TRUE(list[0].isDefault);
  EXPECT_FALSE(list[1].isDefault);
  // Puts back the startup list that opening the project replaced.
  InstallPathModifiers(StartupPathModifiers());
}

}  // namespace
}  // namespace zol
