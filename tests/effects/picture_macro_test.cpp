// Macros that read the main picture's file: EXIF date, time, comment and
// description, and IPTC captions, from a JPEG written by the test into a
// show folder and read back through the show's own file access.
#include <gtest/gtest.h>

#include <string>

#include "effects/object_effects.h"
#include "model/kinds/picture_kinds.h"
#include "model/kinds/text_macro_hook.h"
#include "model/kinds/zol_text.h"
#include "model/object_test_support.h"
#include "package/show_locator.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

// Two bytes, low byte first.
std::string Le16(int v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(uint32_t v) {
  // Four bytes little-endian, as the low 16 bits followed by the high 16 bits.
  return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16));
}
// Two bytes, high byte first, the order JPEG segment lengths and IPTC sizes use.
std::string Be16(int v) {
  return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}
std::string Segment(int marker, const std::string& body) {
  // The length field counts its own two bytes as well as the body, hence body.size() + 2.
  return std::string{char(0xFF), char(marker)} + Be16(int(body.size()) + 2) + body;
}

// A little-endian TIFF with ImageDescription (270) and DateTime (306).
std::string Tiff(const std::string& description, const std::string& dateTime) {
  // Both strings are stored with a terminating NUL, and their counts include it.
  const std::string d = description + '\0', t = dateTime + '\0';
  // The strings start after the 8-byte header, the 2-byte entry count, two 12-byte entries and the
  // 4-byte next-directory offset: 8 + 2 + 24 + 4 = 38.
  const uint32_t data = 8 + 2 + 2 * 12 + 4;
  // Header: "II", 42, then the offset 8 of the first directory, which holds 2 entries.
  std::string tiff = "II" + Le16(42) + Le32(8) + Le16(2);
  // Each entry holds its tag, type 2 for ASCII text, its byte count, and the offset of its string.
  // The date is placed right after the description.
  tiff += Le16(270) + Le16(2) + Le32(uint32_t(d.size())) + Le32(data);
  tiff += Le16(306) + Le16(2) + Le32(uint32_t(t.size())) + Le32(data + uint32_t(d.size()));
  // A next-directory offset of 0 ends the chain, and the string data follows.
  return tiff + Le32(0) + d + t;
}

std::string Dataset(int dataset, const std::string& value) {
  // One IPTC dataset: marker 0x1C, record 2, the dataset number, then a big-endian length and the
  // value.
  return std::string{char(0x1C), char(2), char(dataset)} + Be16(int(value.size())) + value;
}

// Photoshop image resources holding one IPTC block.
std::string Photoshop(std::string iim) {
  // Pads the IPTC block to an even length before it is wrapped.
  if (iim.size() % 2) iim += '\0';
  // One "8BIM" resource with id 0x0404, an empty name as two zero bytes, and a 32-bit big-endian
  // size written as two Be16 halves.
  return std::string("Photoshop 3.0\0", 14) + "8BIM" + Be16(0x0404) + std::string(2, '\0') +
         Be16(0) + Be16(int(iim.size())) + iim;
}

TEST(PictureMacros, ExifAndIptcFieldsOfTheMainPicture) {
  InstallPictureKinds();
  InstallObjectEffects();
  test::TempDir dir;
  // A minimal JPEG: start marker, an APP1 holding EXIF, an APP13 holding the IPTC block, then the
  // end marker, with no picture data between.
  const std::string jpeg = std::string{char(0xFF), char(0xD8)} +
                           Segment(0xE1, std::string("Exif\0\0", 6) + Tiff(" Harbour ", "2010:05:01 14:30:00")) +
                           Segment(0xED, Photoshop(Dataset(90, " Paris ") + Dataset(5, "Evening") +
                                                   Dataset(80, "Ann") + Dataset(80, "Bob"))) +
                           std::string{char(0xFF), char(0xD9)};
  dir.Write("pics/beach.jpg", jpeg);
  const std::string project = dir.Write("show.zol", "[Main]\nopt_scr_width=1000\nopt_scr_height=800\n");
  TRef<TZolShowLocator> locator = OpenProjectShow(project);
  ASSERT_TRUE(locator);

  // The slide host reads files through the locator's accessor, so the macros read the JPEG through
  // the show's own file access.
  auto host = MakeRef<TZolSlideHost>(locator->AccessorRef());
  TRef<TZolSlide> slide = TZolSlide::Create(host);
  slide->SetDesignSize({1000, 800});
  slide->SetTimes(0, 10000, 0, 0);
  TRef<TIniFile> tree = test::ParseText(test::SlideText(
      test::Obj("Text", "Caption", "Text=x\n") + test::Obj("Image", "Main", "ImageName=pics\\beach.jpg\nImageIndex=3\n")));
  slide->ReadObjects(*tree->Section("Slide1"), slide->TreeTiming());
  TZolText* text = nullptr;
  // If several texts were found, the last one would win; this slide has one.
  for (const TRef<TZolObject>& child : slide->Children())
    if (auto* t = dynamic_cast<TZolText*>(child.get())) text = t;
  ASSERT_NE(text, nullptr);

  struct TCase {
    const char* line;
    const char* want;
  } cases[] = {
      {"<%MainImg.Exif.Date%>", "2010:05:01"},
      {"<%MainImg.Exif.Time%>", "14:30:00"},
      {"<%MainImg.Exif.Description%>", "Harbour"},
      {"<%MainImg.Exif.Comment%>", " "},
      {"<%MainImg.IPTC.City%>, <%MainImg.IPTC.DocumentTitle%>", "Paris, Evening"},
      {"by <%MainImg.IPTC.AuthorByline%>", "by Ann"},
      {"<%MainImg.IPTC.Country%>", " "},
      {"<%MainImg.FolderName%>/<%MainImg.FileNameExt%>", "pics/beach.jpg"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExpandTextMacros(*text, c.line), c.want) << c.line;
}

}  // namespace
}  // namespace zol
