/*
 * Tests the search for file names in parsed project, button theme and navigation skin texts.
 * FindFileReferences matches the text against the FileKeys table, whose rows give a home, a
 * section pattern, an object type and a key. It hands each matching value to NamedFiles, which
 * reads the value according to the row's naming. Music values that start with kCompositeMarker
 * hold an embedded description, which CompositeFileNames reads. Each reference records its key
 * row, the file name, whether the file is read from disk, and where it was found.
 */
#include "model/show/file_references.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ini_file.h"
#include "model_fixture.h"

namespace zol {
namespace {

using test::ParseProject;

// Short labels let the expected results be written as strings.
std::string Tag(TFileNaming naming) {
  switch (naming) {
    case TFileNaming::Name:
      return "name";
    case TFileNaming::FirstOfList:
      return "list";
    case TFileNaming::Music:
      return "music";
    case TFileNaming::ButtonTheme:
      return "theme";
    case TFileNaming::NavSkin:
      return "skin";
  }
  return "?";
}

// "kind:name", with " (disk)" for files read from disk.
std::vector<std::string> Describe(const std::vector<TFileReference>& references) {
  std::vector<std::string> out;
  for (const TFileReference& reference : references)
    out.push_back(Tag(reference.key->naming) + ":" + reference.name + (reference.fromDisk ? " (disk)" : ""));
  return out;
}

// An object of TYPE holding BODY, inside a slide's root.
std::string SlideWith(const std::string& body) {
  // BODY goes inside a Root container of [Slide1], so object matching is tested through nesting.
  return "[Slide1]\nobject Container:Root\n  GUID=r\n" + body + "end\n";
}

struct TReferenceCase {
  const char* label;
  TFileKeyHome home;
  std::string text;
  std::vector<std::string> expected;
};

// A string copy, so that cases can concatenate the marker with more text.
const std::string kMarker(kCompositeMarker);

// Values are trimmed and cut at |, and a Mask: prefix is dropped. Generated pictures (Text:,
// Shadow:, PresetedMask:, effect buffers, Button:) give nothing. A Text object gives its picture
// only with Rasterize=1, and backgrounds count only while their style is 2. The logo and bar count
// only when switched on. A button without Theme yields an empty theme. A video with a ClipGUID
// takes the FileName of the [Tracks] clip with that GUID instead of its own. Objects under a
// KeyPoint are skipped, and a sound comment's Error value names no file.
const TReferenceCase kCases[] = {
    {"image picture",
     TFileKeyHome::Project,
     SlideWith("object Photo:Image\nImageName=Pictures\\a.jpg\nend\n"),
     {"name:Pictures\\a.jpg"}},
    {"type and key in any letter case",
     TFileKeyHome::Project,
     SlideWith("object p:IMAGE\nimagename=a.png\nend\n"),
     {"name:a.png"}},
    {"the last of a repeated key",
     TFileKeyHome::Project,
     SlideWith("object p:Image\nImageName=a.png\nImageName=b.png\nend\n"),
     {"name:b.png"}},
    {"animated picture with a part reference",
     TFileKeyHome::Project,
     SlideWith("object p:AniImage\nImageName=anim.gif|framesatlas\nend\n"),
     {"name:anim.gif"}},
    {"masks: a picture made a mask, a generated mask",
     TFileKeyHome::Project,
     SlideWith(
         "object v:Viewport\n object s:MaskStencil\n  object m:Image\n   ImageName=Mask: shape.png\n  end\n"
         " end\n object c:MaskContent\n  object m2:Image\n   ImageName=PresetedMask:512:512:1:20:0\n  end\n"
         " end\nend\n"),
     {"name:shape.png"}},
    {"generated pictures are no files",
     TFileKeyHome::Project,
     SlideWith("object a:Image\nImageName=Text: hello\nend\nobject b:Image\nImageName=Shadow: 0:0:1:1\nend\n"
               "object c:Image\nImageName=SlideEffectBuffer1, 10, 10\nend\n"
               "object d:Image\nImageName=EffectResource2, 10, 10\nend\n"
               "object e:Image\nImageName=Button: aqua:0:10:0:0:0\nend\n"),
     {}},
    {"a text is never a file, its stored picture only when rasterised",
     TFileKeyHome::Project,
     SlideWith("object t:Text\nText=/etc/passwd\nImageName=t.png\nend\n"
               "object r:Text\nText=/etc/passwd\nRasterize=1\nImageName=r.png\nend\n"),
     {"name:r.png"}},
    {"numbers, ids and other values are no files",
     TFileKeyHome::Project,
     "[Main]\nopt_scr_width=1920\nopt_scr_full=1\nopt_exefn=C:\\Work\\show.exe\nopt_runapponexitfn=/bin/sh\n"
     "[Times]\nopt_slidescount=1\nopt_synchpos1=1\n[Slide1]\nslideid=1\nPicture=C:\\pics\\beach.jpg\n"
     "RunAppFN=/etc/passwd\n[FileMap]\n;a.png=b.png\n",
     {}},
    {"backgrounds while their style is a picture",
     TFileKeyHome::Project,
     "[Main]\nopt_bstyle=2\nopt_bfn=bg.jpg\n[Slide1]\nbstyle=2\nbfn=s1.jpg\n[Slide2]\nbstyle=1\nbfn=s2.jpg\n"
     "[effect_stars_slide_1]\nbstyle=2\nbfn=fx.jpg\n",
     {"name:bg.jpg", "name:s1.jpg", "name:fx.jpg"}},
    {"no show background without the picture style",
     TFileKeyHome::Project,
     "[Main]\nopt_bstyle=1\nopt_bfn=bg.jpg\n",
     {}},
    {"logo and navigation bar switched on",
     TFileKeyHome::Project,
     "[Main]\nopt_logo=1\nopt_logo_fn=logo.png\nopt_fcp=1\nopt_nav_inifile=Skins\\bar.ini\n",
     {"name:logo.png", "skin:Skins\\bar.ini"}},
    {"logo and navigation bar switched off",
     TFileKeyHome::Project,
     "[Main]\nopt_logo=0\nopt_logo_fn=logo.png\nopt_nav_inifile=Skins\\bar.ini\n",
     {}},
    {"outside decoders",
     TFileKeyHome::Project,
     "[Main]\nopt_wmapath=zolwma.bin\nopt_oggpath=zologg.bin\n",
     {"name:zolwma.bin", "name:zologg.bin"}},
    {"buttons: picture and theme, the fallback theme without one",
     TFileKeyHome::Project,
     SlideWith("object b:Button\nImageName=b.png\nTheme=glass\nend\nobject c:Button\nend\n"),
     {"name:b.png", "theme:glass", "theme:"}},
    {"music items and sound comments",
     TFileKeyHome::Project,
     "object Music:Music\n object t:TMusicTrack\n  object i:TMusicItem\n   FileName=Music\\a.mp3\n  end\n "
     "end\nend\n"
     "[Slide1]\nobject Music:Music\n object c:TSoundComment\n  FileName=voice.wav\n end\nend\n"
     "[Slide2]\nobject Music:Music\n object c:TSoundComment\n  FileName=Error\n end\nend\n",
     {"music:Music\\a.mp3", "music:voice.wav"}},
    {"a composite description names the files it mixes",
     TFileKeyHome::Project,
     "[Main]\nobject Music:Music\n object i:TMusicItem\n  FileName=" + kMarker +
         "[Main]\\nDuration=5\\n[0]\\nFileName=C:\\\\music\\\\a.wav\\nFadeCount=0\\n[1]\\n"
         "FileName=LoadFromDisk:b.wav\\n\n end\nend\n",
     {"music:C:\\music\\a.wav", "music:b.wav (disk)"}},
    {"videos, from disk, and clips of the time line",
     TFileKeyHome::Project,
     SlideWith(
         "object v:Video\nFileName=clip.mp4\nend\nobject w:Video\nLoadFromDisk=1\nFileName=big.mp4\nend\n"
         "object x:Video\nClipGUID={c1}\nFileName=old.mp4\nend\n") +
         "[Tracks]\nobject k:VideoClip\n ClipGUID={c1}\n FileName=clip2.mp4\nend\n",
     {"name:clip.mp4", "name:big.mp4 (disk)", "name:clip2.mp4"}},
    {"key frames hold no files",
     TFileKeyHome::Project,
     SlideWith(
         "object p:Image\nImageName=a.png\nobject k:KeyPoint\n object x:Image\n  ImageName=no.png\n end\n"
         "end\nend\n"),
     {"name:a.png"}},
    {"a button theme's parts",
     TFileKeyHome::ThemeDescription,
     "[NormalState]\nLeftTop=lt.png,0,0,10,10\nCenter= c.png ,10,10,20,20\n[HoverState]\nTop=t.png,1,2,3,4\n"
     "[TextParams]\nColor=255\nBtnOffset=10\n",
     {"list:lt.png", "list:c.png", "list:t.png"}},
    {"a skin's pictures",
     TFileKeyHome::SkinDescription,
     "[Common]\nVideoStyle=1\nflnm_back=back.png\nBgLeft=4\n[Cell(1:1)]\nBounds=0,0,1,1\nflnm_Texture=cell."
     "png\n"
     "[Action-home]\nflnm_BtnTextureNormal=home.png\nBtnTextureNormalBounds=0,0,2,2\n",
     {"name:back.png", "name:cell.png", "name:home.png"}},
    {"project keys mean nothing in a skin",
     TFileKeyHome::SkinDescription,
     "[Main]\nopt_logo=1\nopt_logo_fn=logo.png\n",
     {}},
};

// Keys absent from the table, such as opt_exefn, Picture or RunAppFN, give nothing even when their
// values look like paths. Types and keys match in any letter case, and only the last value of a
// repeated key counts. Theme descriptions take the first list item in sections ending in State.
// Skins read flnm_ keys in any section and ignore project keys. References are expected in the
// order they are found.
TEST(FileReferences, EachKindOfKeyNamesItsFiles) {
  for (const TReferenceCase& c : kCases) {
    SCOPED_TRACE(c.label);
    TRef<TIniFile> text = ParseProject(c.text);
    EXPECT_EQ(Describe(FindFileReferences(*text, c.home)), c.expected);
  }
}

TEST(FileReferences, SaysWhereEachNameWasFound) {
  TRef<TIniFile> text = ParseProject(SlideWith("object Photo:Image\nImageName=a.jpg\nend\n"));
  const std::vector<TFileReference> found = FindFileReferences(*text, TFileKeyHome::Project);
  ASSERT_EQ(found.size(), 1u);
  // The location lists the section, the object's name and type, and the key, in exactly this
  // format.
  EXPECT_EQ(found[0].where, "[Slide1] object Photo:Image, ImageName");
}

// One row of the table, as a reader of the documented keys would look for it.
struct TExpectedRow {
  // Section may hold a * pattern, and an empty objectType is expected for keys read directly in a
  // section.
  TFileKeyHome home;
  std::string_view section, objectType, key;
  TFileNaming naming;
};

TEST(FileReferences, TableHoldsEveryDocumentedFileKey) {
  using enum TFileNaming;
  const TExpectedRow rows[] = {
      {TFileKeyHome::Project, "Main", "", "opt_bfn", Name},
      {TFileKeyHome::Project, "Slide*", "", "bfn", Name},
      {TFileKeyHome::Project, "effect_*", "", "bfn", Name},
      {TFileKeyHome::Project, "Main", "", "opt_logo_fn", Name},
      {TFileKeyHome::Project, "Main", "", "opt_nav_inifile", NavSkin},
      {TFileKeyHome::Project, "Main", "", "opt_wmapath", Name},
      {TFileKeyHome::Project, "Main", "", "opt_oggpath", Name},
      {TFileKeyHome::Project, "*", "Image", "ImageName", Name},
      {TFileKeyHome::Project, "*", "AniImage", "ImageName", Name},
      {TFileKeyHome::Project, "*", "Button", "ImageName", Name},
      {TFileKeyHome::Project, "*", "Button", "Theme", ButtonTheme},
      {TFileKeyHome::Project, "*", "Text", "ImageName", Name},
      {TFileKeyHome::Project, "*", "Video", "FileName", Name},
      {TFileKeyHome::Project, "Tracks", "VideoClip", "FileName", Name},
      {TFileKeyHome::Project, "*", "TMusicItem", "FileName", Music},
      {TFileKeyHome::Project, "*", "TSoundComment", "FileName", Music},
      {TFileKeyHome::ThemeDescription, "*State", "", "Center", FirstOfList},
      {TFileKeyHome::SkinDescription, "*", "", "flnm_*", Name},
  };
  for (const TExpectedRow& expected : rows) {
    SCOPED_TRACE(std::string(expected.section) + " " + std::string(expected.objectType) + " " +
                 std::string(expected.key));
    int matches = 0;
    // Each expected row must match exactly one table row, and that row must have the expected
    // naming.
    for (const TFileKey& row : FileKeys()) {
      if (row.home == expected.home && row.section == expected.section &&
          row.objectType == expected.objectType && row.key == expected.key) {
        ++matches;
        EXPECT_EQ(row.naming, expected.naming);
      }
    }
    EXPECT_EQ(matches, 1);
  }
  // No row may have an empty section or key, and each naming must be used by at least one row.
  for (const TFileKey& row : FileKeys()) {
    EXPECT_FALSE(row.section.empty());
    EXPECT_FALSE(row.key.empty());
  }
  for (TFileNaming naming : {Name, FirstOfList, Music, ButtonTheme, NavSkin}) {
    int rowsOfKind = 0;
    for (const TFileKey& row : FileKeys()) rowsOfKind += row.naming == naming;
    EXPECT_GT(rowsOfKind, 0) << "naming " << int(naming);
  }
}

struct TNamedCase {
  TFileNaming naming;
  std::string value;
  std::vector<std::string> expected;
};

TEST(FileReferences, NamedFilesReadEachNaming) {
  // Name trims blanks, drops what follows | and repeated Mask: prefixes, and marks LoadFromDisk:
  // values as read from disk. An empty name before | and a Text: value give nothing. FirstOfList
  // keeps the item before the first comma, or nothing when that item is empty. Music reads a
  // composite description when the value starts with the marker.
  const TNamedCase cases[] = {
      {TFileNaming::Name, "  a.jpg  ", {"a.jpg"}},
      {TFileNaming::Name, "music.zmc|2", {"music.zmc"}},
      {TFileNaming::Name, "Mask: Mask: m.png", {"m.png"}},
      {TFileNaming::Name, "|part", {}},
      {TFileNaming::Name, "Text: x", {}},
      {TFileNaming::Name, "LoadFromDisk:v.mp4", {"v.mp4 (disk)"}},
      {TFileNaming::FirstOfList, "part.png,1,2,3,4", {"part.png"}},
      {TFileNaming::FirstOfList, ",1,2,3,4", {}},
      {TFileNaming::Music, "song.mp3", {"song.mp3"}},
      {TFileNaming::Music, kMarker + "[Main]\r\nDuration=1\r\n[0]\r\nFileName=a.wav\r\n", {"a.wav"}},
  };
  for (const TNamedCase& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<std::string> got;
    for (const TNamedFile& file : NamedFiles(c.naming, c.value))
      got.push_back(file.name + (file.fromDisk ? " (disk)" : ""));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(FileReferences, CompositeDescriptionsMergeAndStopAtTheFirstBadItem) {
  // Descriptions placed back to back are all read, and their FileName entries are merged in order.
  const std::string first =
      kMarker + "[Main]\r\nDuration=10\r\n[0]\r\nFileName=a.wav\r\n[1]\r\nFileName=b.wav\r\n";
  const std::string second = kMarker + "[Main]\r\nDuration=5\r\n[0]\r\nFileName=c.wav\r\n";
  EXPECT_EQ(CompositeFileNames(first + second), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));

  const std::string badFades =
      kMarker + "[0]\r\nFileName=a.wav\r\n[1]\r\nFileName=b.wav\r\nFadeCount=1000001\r\n";
  // FadeCount=1000001 in item [1] stops reading there, dropping b.wav and the whole following
  // description.
  EXPECT_EQ(CompositeFileNames(badFades + second), (std::vector<std::string>{"a.wav"}));
  // An empty FileName in the first item ends reading, so the later b.wav is lost too. Text without
  // the marker, or the marker alone, gives nothing.
  const std::string emptyName = kMarker + "[0]\r\nFileName=\r\n[1]\r\nFileName=b.wav\r\n";
  EXPECT_TRUE(CompositeFileNames(emptyName).empty());
  EXPECT_TRUE(CompositeFileNames("no marker [0]\r\nFileName=a.wav\r\n").empty());
  EXPECT_TRUE(CompositeFileNames(kMarker).empty());
}

TEST(FileReferences, CompanionFilesByNameOrPrefix) {
  // ExeGUID matches in any letter case but only as the whole name. A prefix alone, as in
  // "VectTxt2: ", is not enough to make a companion file.
  const std::pair<std::string_view, bool> cases[] = {
      {"VectTxt2: Arial 12 abc", true},
      {"vecttextcache: Arial", true},
      {"ColorSpaceExe_sRGB].KVGFX", true},
      {"ExeGUID", true},
      {"exeguid", true},
      {"ExeGUID.txt", false},
      {"VectTxt2: ", false},
      {"notes.txt", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(IsCompanionFile(name), expected) << name;
}

}  // namespace
}  // namespace zol
