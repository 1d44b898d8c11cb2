// zolpack build: which files a package gets, run as a program from folders
// other than the project's, with names that are not files and names that
// lead out of the show's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"

namespace zol {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::ShellQuote;

// Shell-quoted path of the built zolpack program, so every command line below can go to a shell
// even when the build folder holds spaces.
std::string Zolpack() {
  return ShellQuote(test::BuiltProgram("zolpack"));
}

// Every stored file of PACKAGE: its name with "/" for "\" → its bytes.
std::map<std::string, std::string> StoredFiles(const std::string& package, const std::string& scratch) {
  // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
  // void; a failed extract still returns whatever the walk finds.
  auto extracted = RunCommand(Zolpack() + " extract " + ShellQuote(package) + " " + ShellQuote(scratch));
  EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
  // A sorted map, so comparing it with an expected map ignores the order in which the directory
  // walk meets files.
  std::map<std::string, std::string> files;
  // Only regular files are listed; folders created for nested names such as Buttons/glass are
  // walked through but never appear.
  for (const auto& entry : fs::recursive_directory_iterator(scratch))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(scratch).string()] = test::ReadFile(entry.path());
  return files;
}

// Both display variables are removed so no window system is reached. Exit 0 and a project reported
// as Project.zol show that the package opens and stores the project under that name, whatever the
// source file was called.
void ExpectPlayerOpens(const std::string& package) {
  auto info = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuote(test::BuiltProgram("zolviewer")) +
                         " -info -exename " + ShellQuote(package));
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("\"project\":\"Project.zol\""), std::string::npos) << info.out;
}

// One slide whose root container holds a single image naming pic.jpg, with CRLF line ends like the
// projects; appending it after a [Main] section gives each project one known file reference.
constexpr const char* kPictureSlide =
    "[Slide1]\r\nobject Container:Root\r\n  GUID=r\r\n  object Photo:Image\r\n    GUID=p\r\n"
    "    ImageName=pic.jpg\r\n  end\r\nend\r\n";

// The command runs inside elsewhere, which holds its own pic.jpg and show.zol. A build that looked
// names up from the working folder would pack the stranger's bytes, so names in the project must
// resolve against the project's own folder.
TEST(ZolpackBuild, RunFromAnotherFolderPacksTheProjectsOwnFiles) {
  test::TempDir dir;
  const std::string project =
      dir.Write("show/show.zol", std::string("[Main]\r\nopt_scr_width=640\r\n") + kPictureSlide);
  dir.Write("show/pic.jpg", "the project's picture");
  dir.Write("elsewhere/pic.jpg", "a stranger with the same name");
  dir.Write("elsewhere/show.zol", "[Main]\r\n");

  // Relative paths on the command line stay relative to where it was given.
  auto built = RunCommand("cd " + ShellQuote(dir / "elsewhere") + " && " + Zolpack() +
                          " build ../show/show.zol -o out.pkg");
  ASSERT_EQ(built.exitCode, 0) << built.err;
  // The report names the source by its canonical path, so the expectation canonicalises too; a
  // temporary folder reached through a symlink would otherwise give a different string.
  EXPECT_NE(built.out.find("packed \"pic.jpg\" from " + fs::canonical(dir / "show/pic.jpg").string()),
            std::string::npos)
      << built.out;
  // -o out.pkg was relative, so the package lands in elsewhere, where the command ran.
  const std::string package = dir / "elsewhere/out.pkg";
  ASSERT_TRUE(fs::exists(package));
  // Exactly two entries: the project, stored under Project.zol with unchanged bytes, and pic.jpg
  // with the show folder's content, not the stranger's.
  EXPECT_EQ(StoredFiles(package, dir / "x"),
            (std::map<std::string, std::string>{{"Project.zol", test::ReadFile(project)},
                                                {"pic.jpg", "the project's picture"}}));
  ExpectPlayerOpens(package);
}

// None of these values may bring a file into the package: an absolute logo path, an absolute text,
// a text that is just 1, a Picture of passwd, and images that climb out of the folder, are
// absolute or are a symlink. show holds files called 1 and passwd, so treating those values as
// names would find something to pack.
TEST(ZolpackBuild, TextsNumbersAndPathsOutsideTheShowAreNeverPacked) {
  test::TempDir dir;
  dir.Write("outside.jpg", "beside the show folder, not in it");
  dir.Write("show/pic.jpg", "picture");
  dir.Write("show/1", "a file called 1");
  dir.Write("show/passwd", "a file called passwd");
  // The link sits inside show but points at /etc/passwd; it is refused as lying outside, so the
  // check follows the link to its target.
  fs::create_symlink("/etc/passwd", dir / "show/linked.jpg");
  const std::string project = dir.Write(
      "show/show.zol",
      std::string(
          "[Main]\r\nopt_scr_full=1\r\nopt_hidecursor=1\r\nopt_logo=1\r\nopt_logo_fn=/etc/passwd\r\n") +
          kPictureSlide +
          "[Slide2]\r\nPicture=passwd\r\nobject Container:Root\r\n  GUID=r\r\n"
          "  object Note:Text\r\n    GUID=t\r\n    Text=/etc/passwd\r\n  end\r\n"
          "  object One:Text\r\n    GUID=o\r\n    Text=1\r\n  end\r\n"
          "  object Up:Image\r\n    GUID=u\r\n    ImageName=..\\outside.jpg\r\n  end\r\n"
          "  object Link:Image\r\n    GUID=l\r\n    ImageName=linked.jpg\r\n  end\r\n"
          "  object Abs:Image\r\n    GUID=a\r\n    ImageName=/etc/group\r\n  end\r\nend\r\n");

  const std::string package = dir / "out.pkg";
  auto built = RunCommand(Zolpack() + " build " + ShellQuote(project) + " -o " + ShellQuote(package));
  ASSERT_EQ(built.exitCode, 0) << built.err;
  EXPECT_EQ(
      StoredFiles(package, dir / "x"),
      (std::map<std::string, std::string>{{"Project.zol", test::ReadFile(project)}, {"pic.jpg", "picture"}}));
  // Each escaping value is named on stderr as the project writes it, backslash included; the bare
  // texts 1 and passwd draw no message that the test checks.
  for (const char* refused : {"\"/etc/passwd\" lies outside", "\"..\\outside.jpg\" lies outside",
                              "\"linked.jpg\" lies outside", "\"/etc/group\" lies outside"})
    EXPECT_NE(built.err.find(refused), std::string::npos) << refused << "\n" << built.err;
  // Refusals are not errors: the build exits 0 and the package still opens.
  ExpectPlayerOpens(package);
}

// The logo names a file that does not exist, and opt_bfn names loop.png, which the file map only
// sends from loop.png to again.png and back, so neither resolves.
TEST(ZolpackBuild, MissingNamesAreWarnedAboutAndFailWithStrict) {
  test::TempDir dir;
  dir.Write("show/pic.jpg", "picture");
  // A file map that leads back to where it started names no file either.
  const std::string project =
      dir.Write("show/show.zol", std::string("[Main]\r\nopt_logo=1\r\nopt_logo_fn=Art\\missing.png\r\n"
                                             "opt_bstyle=2\r\nopt_bfn=loop.png\r\n[FileMap]\r\n"
                                             ";loop.png=again.png\r\n;again.png=loop.png\r\n") +
                                     kPictureSlide);
  const std::string package = dir / "out.pkg";

  // Without --strict, missing names are warnings: exit 0, a package written, and one warning each
  // quoting the value as written with its section and key.
  auto lenient = RunCommand(Zolpack() + " build " + ShellQuote(project) + " -o " + ShellQuote(package));
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  EXPECT_NE(lenient.err.find("zolpack: warning: \"Art\\missing.png\" not found ([Main] opt_logo_fn)"),
            std::string::npos)
      << lenient.err;
  EXPECT_NE(lenient.err.find("zolpack: warning: \"loop.png\" not found ([Main] opt_bfn)"), std::string::npos)
      << lenient.err;
  EXPECT_TRUE(fs::exists(package));
  // Removing the lenient package means the later exists check can only pass if the strict run
  // wrote nothing.
  fs::remove(package);

  auto strict =
      RunCommand(Zolpack() + " build " + ShellQuote(project) + " -o " + ShellQuote(package) + " --strict");
  // With --strict the same project exits 1, names the missing file, mentions --strict and leaves
  // no package behind.
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.err.find("\"Art\\missing.png\" not found"), std::string::npos) << strict.err;
  EXPECT_NE(strict.err.find("--strict"), std::string::npos) << strict.err;
  EXPECT_FALSE(fs::exists(package)) << "nothing is written when a name is missing";

  // Nothing missing: --strict builds as usual.
  const std::string complete = dir.Write("show/complete.zol", std::string("[Main]\r\n") + kPictureSlide);
  // The only name here, pic.jpg, exists, so --strict changes nothing and stderr stays entirely
  // empty.
  auto clean =
      RunCommand(Zolpack() + " build " + ShellQuote(complete) + " -o " + ShellQuote(package) + " --strict");
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_EQ(clean.err, "");
}

// Theme=glass reaches the folder Buttons/Glass but is stored as Buttons/glass, the project's
// spelling; btn.ini brings the lt.png it names, and Skins/bar.ini brings back.png. "VectTxt2:
// Arial 1a2b" and ExeGUID are stored though the project never names them, notes.txt is not, and
// big.mp4 with LoadFromDisk=1 stays out with a note on stdout.
TEST(ZolpackBuild, ThemesSkinsAndStoredCompanionsComeWithWhatTheyName) {
  test::TempDir dir;
  dir.Write("show/Buttons/Glass/btn.ini",
            "[NormalState]\r\nLeftTop=lt.png,0,0,4,4\r\n[TextParams]\r\nColor=0\r\n");
  dir.Write("show/Buttons/Glass/lt.png", "part");
  dir.Write("show/Skins/bar.ini", "[Common]\r\nflnm_back=back.png\r\nBgLeft=3\r\n");
  dir.Write("show/Skins/back.png", "bar background");
  dir.Write("show/VectTxt2: Arial 1a2b", "layout");
  dir.Write("show/ExeGUID", "{guid}");
  dir.Write("show/notes.txt", "not a companion");
  dir.Write("show/big.mp4", "a video read from disk");
  const std::string project =
      dir.Write("show/show.zol",
                "[Main]\r\nPathToButtons=Buttons\\\r\nopt_fcp=1\r\nopt_nav_inifile=Skins\\bar.ini\r\n"
                "[Slide1]\r\nobject Container:Root\r\n  GUID=r\r\n  object Go:Button\r\n    GUID=b\r\n    "
                "Theme=glass\r\n"
                "  end\r\n  object Film:Video\r\n    GUID=v\r\n    LoadFromDisk=1\r\n    "
                "FileName=big.mp4\r\n  end\r\nend\r\n");

  const std::string package = dir / "out.pkg";
  auto built = RunCommand(Zolpack() + " build " + ShellQuote(project) + " -o " + ShellQuote(package));
  ASSERT_EQ(built.exitCode, 0) << built.err;
  // No warnings, although the theme's case differs from the folder's and PathToButtons ends in a
  // backslash.
  EXPECT_EQ(built.err, "");
  EXPECT_NE(built.out.find("left on disk \"big.mp4\""), std::string::npos) << built.out;
  EXPECT_EQ(StoredFiles(package, dir / "x"),
            (std::map<std::string, std::string>{
                {"Project.zol", test::ReadFile(project)},
                {"Buttons/glass/btn.ini", test::ReadFile(dir / "show/Buttons/Glass/btn.ini")},
                {"Buttons/glass/lt.png", "part"},
                {"Skins/bar.ini", test::ReadFile(dir / "show/Skins/bar.ini")},
                {"Skins/back.png", "bar background"},
                {"VectTxt2: Arial 1a2b", "layout"},
                {"ExeGUID", "{guid}"},
            }));
  ExpectPlayerOpens(package);
}

// Button A names a theme with no folder and B names none; the aqua theme is the only one on disk.
TEST(ZolpackBuild, AButtonWithAMissingThemeTakesTheFallbackTheme) {
  test::TempDir dir;
  dir.Write("show/Buttons/aqua/btn.ini", "[HoverState]\r\nCenter=c.png,0,0,1,1\r\n");
  dir.Write("show/Buttons/aqua/c.png", "centre");
  const std::string project =
      dir.Write("show/show.zol",
                "[Main]\r\nPathToButtons=Buttons\r\n[Slide1]\r\nobject Container:Root\r\n  GUID=r\r\n"
                "  object A:Button\r\n    GUID=a\r\n    Theme=gone\r\n  end\r\n  object B:Button\r\n    "
                "GUID=b\r\n  end\r\nend\r\n");
  const std::string package = dir / "out.pkg";
  auto built = RunCommand(Zolpack() + " build " + ShellQuote(project) + " -o " + ShellQuote(package));
  ASSERT_EQ(built.exitCode, 0) << built.err;
  EXPECT_EQ(built.err, "");
  const auto stored = StoredFiles(package, dir / "x");
  // c.png is listed only in the [HoverState] section of btn.ini, yet it is packed.
  EXPECT_EQ(stored.count("Buttons/aqua/btn.ini"), 1u);
  EXPECT_EQ(stored.count("Buttons/aqua/c.png"), 1u);
  // Project.zol plus the two aqua files: the theme is stored once although both buttons lead to
  // it.
  EXPECT_EQ(stored.size(), 3u);
}

}  // namespace
}  // namespace zol
