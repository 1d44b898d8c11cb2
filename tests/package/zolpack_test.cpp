// The package tool and the player's -info report, run as programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/file_stream.h"
#include "foundation/json_writer.h"
#include "foundation/ref.h"
#include "package/package_writer.h"
#include "support/run_program.h"

namespace zol {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::ShellQuote;

// Joins the quoted program with ARGUMENTS as given, so each caller quotes its own paths.
std::string Zolpack(const std::string& arguments) {
  return ShellQuote(test::BuiltProgram("zolpack")) + " " + arguments;
}
// The player without a display, so that the tests never touch a desktop.
std::string Viewer(const std::string& program, const std::string& arguments) {
  return "env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuote(program) + " " + arguments;
}

// Every "name" member of a -info report.
std::set<std::string> ListedNames(const std::string& json) {
  // Each value runs from just after the 8 characters of "name":" to the next quote. Only the JSON
  // backslash escape is undone: Art\\logo-v2.png in the report text becomes Art\logo-v2.png.
  std::set<std::string> names;
  for (size_t at = json.find("\"name\":\""); at != std::string::npos; at = json.find("\"name\":\"", at + 1)) {
    size_t start = at + 8, end = json.find('"', start);
    std::string name = json.substr(start, end - start);
    // The search resumes one past the kept backslash, so four backslashes in a row become two, not
    // one.
    for (size_t i = name.find("\\\\"); i != std::string::npos; i = name.find("\\\\", i + 1)) name.erase(i, 1);
    names.insert(name);
  }
  return names;
}

// A project made on Windows with media beside it, one file it never names.
class ShowFolder {
 public:
  // The project spells the picture beach [1].jpg while the disk has Beach [1].JPG, the music value
  // carries |1 after its path, and the logo goes through the [FileMap] entry to Art\logo-v2.png.
  // unused.txt sits in the folder unnamed.
  ShowFolder() {
    dir_.Write("show/Pictures/Beach [1].JPG", std::string(4000, 'b') + "\x01\x02\xFF");
    dir_.Write("show/Music/theme.mp3", std::string(30000, 'm'));
    dir_.Write("show/Art/logo-v2.png", "PNG logo");
    dir_.Write("show/unused.txt", "never named");
    // The music names a part of its file; the logo is read through the file map.
    dir_.Write(
        "show/show.zol",
        "\xEF\xBB\xBFobject Music:Music\r\n  object Theme:TMusicItem\r\n    FileName=Music\\theme.mp3|1\r\n"
        "  end\r\nend\r\n[Main]\r\nZolVersion=5.6\r\nopt_exefn=C:\\Work\\show.exe\r\n"
        "opt_logo=1\r\nopt_logo_fn=logo.png\r\n[FileMap]\r\n;logo.png=\"Art\\logo-v2.png\"\r\n"
        "[Slide1]\r\nobject Photo:Image\r\n  ImageName=Pictures\\beach [1].jpg\r\nend\r\n");
  }
  std::string Project() const { return dir_ / "show/show.zol"; }
  // Absolute path of RELATIVE inside the temporary folder, so tests can write show / "x.pkg".
  std::string operator/(const std::string& relative) const { return dir_ / relative; }
  // The stored name → the file on disk it must equal.
  std::map<std::string, std::string> Expected() const {
    // Stored names keep the project's backslashes and spelling: the picture as beach [1].jpg
    // though read from Beach [1].JPG, and the music without its |1.
    return {{"Project.zol", dir_ / "show/show.zol"},
            {"Music\\theme.mp3", dir_ / "show/Music/theme.mp3"},
            {"Art\\logo-v2.png", dir_ / "show/Art/logo-v2.png"},
            {"Pictures\\beach [1].jpg", dir_ / "show/Pictures/Beach [1].JPG"}};
  }

 private:
  // The temporary folder lives exactly as long as the ShowFolder.
  test::TempDir dir_;
};

// Each mode gets its own package and extract folder, named after its label, so the four runs share
// the show but not their outputs. The appended mode puts the package behind the built player with
// both compression and ciphering.
TEST(Zolpack, EveryKindOfPackageExtractsByteIdenticalAndListsItsFiles) {
  ShowFolder show;
  const std::string viewer = test::BuiltProgram("zolviewer");
  const std::pair<const char*, std::string> modes[] = {
      {"plain", ""},
      {"compressed", "--compress"},
      {"ciphered", "--cipher"},
      {"appended", "--exe " + ShellQuote(viewer) + " --compress --cipher"},
  };
  for (const auto& [label, flags] : modes) {
    SCOPED_TRACE(label);
    const std::string out = show / (std::string(label) + ".pkg"), target = show / (std::string(label) + "-x");
    auto built =
        RunCommand(Zolpack("build " + ShellQuote(show.Project()) + " -o " + ShellQuote(out) + " " + flags));
    ASSERT_EQ(built.exitCode, 0) << built.err;

    auto extracted = RunCommand(Zolpack("extract " + ShellQuote(out) + " " + ShellQuote(target)));
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    size_t files = 0;
    // The bool from is_regular_file adds 0 or 1.
    for (const auto& entry : fs::recursive_directory_iterator(target)) files += entry.is_regular_file();
    // The count catches extra files such as unused.txt, which the name-by-name check below would
    // miss.
    EXPECT_EQ(files, show.Expected().size()) << "only the project and what it names";
    for (const auto& [name, source] : show.Expected()) {
      std::string relative = name;
      // Backslashes become "/" because extract writes the stored folders as real subfolders.
      for (char& c : relative)
        if (c == '\\') c = '/';
      EXPECT_EQ(test::ReadFile(target + "/" + relative), test::ReadFile(source)) << name;
    }

    auto verified = RunCommand(Zolpack("verify " + ShellQuote(out)));
    EXPECT_EQ(verified.exitCode, 0) << verified.err;

    auto info = RunCommand(Viewer(viewer, "-info -exename " + ShellQuote(out)));
    ASSERT_EQ(info.exitCode, 0) << info.err;
    std::set<std::string> expectedNames;
    for (const auto& [name, source] : show.Expected()) expectedNames.insert(name);
    // -info lists exactly the stored names in the project's spelling, and reports the [Main]
    // ZolVersion as the version.
    EXPECT_EQ(ListedNames(info.out), expectedNames) << info.out;
    EXPECT_NE(info.out.find("\"project\":\"Project.zol\""), std::string::npos);
    EXPECT_NE(info.out.find("\"version\":\"5.6\""), std::string::npos);
  }
}

// Built with --exe into a file called player and run with -info but no -exename, the player finds
// the package inside its own file; the report's path is the player itself, quoted as JSON, with
// delta 0.
TEST(Zolpack, PackageAppendedToThePlayerIsItsOwnShow) {
  ShowFolder show;
  const std::string player = show / "player";
  auto built = RunCommand(Zolpack("build " + ShellQuote(show.Project()) + " -o " + ShellQuote(player) +
                                  " --exe " + ShellQuote(test::BuiltProgram("zolviewer"))));
  ASSERT_EQ(built.exitCode, 0) << built.err;
  auto info = RunCommand(Viewer(player, "-info"));
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("\"path\":" + JsonQuote(player)), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("\"delta\":0"), std::string::npos);
}

// The voice comment names C:\Work\Music\Theme.mp3, an absolute authoring path. With only
// show/Music/theme.mp3 on disk the build still succeeds, and the package lists the file under the
// full path as written.
TEST(Zolpack, AuthoringPathsArePackedUnderTheNameTheShowUses) {
  test::TempDir dir;
  dir.Write("show/Music/theme.mp3", "tune");
  std::string project =
      dir.Write("show/p.zol",
                "[Main]\r\nopt_exefn=C:\\Work\\p.exe\r\n[Slide1]\r\nobject Music:Music\r\n"
                "  object Voice:TSoundComment\r\n    FileName=C:\\Work\\Music\\Theme.mp3\r\n"
                "  end\r\nend\r\n");
  const std::string out = dir / "p.pkg";
  ASSERT_EQ(RunCommand(Zolpack("build " + ShellQuote(project) + " -o " + ShellQuote(out))).exitCode, 0);
  auto info = RunCommand(Viewer(test::BuiltProgram("zolviewer"), "-info -exename " + ShellQuote(out)));
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(ListedNames(info.out), (std::set<std::string>{"Project.zol", "C:\\Work\\Music\\Theme.mp3"}));
}

TEST(Zolpack, ExtractNeverWritesOutsideItsFolder) {
  test::TempDir dir;
  // Written with TPackageWriter directly, because these names are not ones a project build would
  // store: parent escapes, a drive, a rooted path and one ordinary nested name.
  TPackageWriter writer({});
  for (const char* name :
       {"..\\escaped.txt", "sub\\..\\..\\up.txt", "C:\\drive.txt", "\\rooted.txt", "ok\\inside.txt"})
    writer.Add(name, "payload");
  {
    // Scoped so the stream reference is dropped before zolpack reads the file.
    auto out = MakeRef<TFileStream>(dir / "evil.pkg", TFileStream::Mode::Create);
    writer.Write(*out, 0);
  }
  const std::string target = dir / "out/here";
  auto result = RunCommand(Zolpack("extract " + ShellQuote(dir / "evil.pkg") + " " + ShellQuote(target)));
  // Extract reports failure and names a refused entry on stderr, yet still writes the ordinary
  // entry.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("refused \"..\\escaped.txt\""), std::string::npos) << result.err;
  EXPECT_EQ(test::ReadFile(target + "/ok/inside.txt"), "payload");
  size_t written = 0;
  // Counting every regular file under the whole temporary folder, not just the target, shows
  // nothing landed beside it or above it.
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) written += entry.is_regular_file();
  EXPECT_EQ(written, 2u) << "the package and the one safe file, nothing else";
}

TEST(Zolpack, VerifyReportsDamage) {
  ShowFolder show;
  const std::string out = show / "damaged.pkg";
  ASSERT_EQ(
      RunCommand(Zolpack("build " + ShellQuote(show.Project()) + " -o " + ShellQuote(out) + " --compress"))
          .exitCode,
      0);
  // Overwrite the start of the first stored file, which is compressed.
  {
    // The fstream closes at the end of the block, so the overwrite is on disk before verify reads
    // the package.
    std::fstream file(out, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0);
    file.write("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
  }
  auto result = RunCommand(Zolpack("verify " + ShellQuote(out)));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
}

// Three ways -info fails with exit 2 and a message on stderr: a missing -exename, whose message
// also names the .zolshow path with the same stem; an existing file that holds no package; and a
// -filename project that does not exist. rfind(text, 0) == 0 checks that stderr starts with text.
TEST(ShowInfo, ShowsThatCannotOpenPrintTheirMessageAndExitWith2) {
  ShowFolder show;
  const std::string viewer = test::BuiltProgram("zolviewer");
  auto missing = RunCommand(Viewer(viewer, "-info -exename " + ShellQuote(show / "none.exe")));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "Slideshow File not Found\n\"" + show / "none.exe" + "\" or \"" + show / "none.zolshow" + "\"\n");
  EXPECT_EQ(missing.out, "");

  auto plain = RunCommand(Viewer(viewer, "-info -exename " + ShellQuote(show / "show/unused.txt")));
  EXPECT_EQ(plain.exitCode, 2);
  EXPECT_EQ(plain.err.rfind("Can`t Load Show\n", 0), 0u) << plain.err;

  auto project = RunCommand(Viewer(viewer, "-info -filename " + ShellQuote(show / "show/nothing.zol")));
  EXPECT_EQ(project.exitCode, 2);
  EXPECT_EQ(project.err, "Can`t Load .zol File\n\"" + show / "show/nothing.zol" + "\"\n");

  // A project file opens directly, also as the first plain argument.
  auto opened = RunCommand(Viewer(viewer, "-info " + ShellQuote(show.Project())));
  // A project opened directly reports no package at all.
  EXPECT_EQ(opened.exitCode, 0) << opened.err;
  EXPECT_NE(opened.out.find("\"package\":null"), std::string::npos) << opened.out;
}

TEST(ShowInfo, MovedPackageWithoutPermissionIsModified) {
  ShowFolder show;
  const std::string out = show / "moved.exe";
  // unused.txt serves as the --exe stub, so the package follows a plain file.
  ASSERT_EQ(RunCommand(Zolpack("build " + ShellQuote(show.Project()) + " -o " + ShellQuote(out) + " --exe " +
                               ShellQuote(show / "show/unused.txt")))
                .exitCode,
            0);
  std::string bytes = test::ReadFile(out);
  // Six bytes of prefix move the whole package along, which the player reports as modified,
  // exiting 2.
  std::ofstream(out, std::ios::binary | std::ios::trunc) << "prefix" << bytes;
  auto info = RunCommand(Viewer(test::BuiltProgram("zolviewer"), "-info -exename " + ShellQuote(out)));
  EXPECT_EQ(info.exitCode, 2);
  EXPECT_EQ(info.err.rfind("Slide-show File Modified\n", 0), 0u) << info.err;
}

}  // namespace
}  // namespace zol
