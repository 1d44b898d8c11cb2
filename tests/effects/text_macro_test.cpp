// Text macros: replacement in any letter case, the derived picture-name
// macros, the EXIF date split, empty results, and the values a text on a
// slide finds (slide number and count, the main picture).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "effects/object_effects.h"
#include "effects/text_macro_values.h"
#include "effects/tmt_parser.h"
#include "foundation/assertion.h"
#include "model/kinds/picture_kinds.h"
#include "model/kinds/text_macro_hook.h"
#include "model/kinds/zol_image.h"
#include "model/kinds/zol_text.h"
#include "model/object_test_support.h"

namespace zol {
namespace {

// The provider looks a macro up in a copy of VALUES and returns an empty string when it is
// missing. It bumps *asked on each call when a counter is given.
TRef<TMTParser> Parser(std::map<std::string, std::string> values, int* asked = nullptr) {
  return MakeRef<TMTParser>([values, asked](std::string_view macro) {
    if (asked) ++*asked;
    auto it = values.find(std::string(macro));
    return it == values.end() ? std::string() : it->second;
  });
}

TEST(TextMacros, LinesAreExpandedFromTheProvidersValues) {
  // Date and Time both receive the full "date time" text; the parser is expected to keep only its
  // own half.
  const std::map<std::string, std::string> values = {
      {"<%SlideIndex%>", "3"},
      {"<%SlidesCount%>", "10"},
      {"<%MainImg.PathNameExt%>", "pics\\holiday\\beach.day.jpg"},
      {"<%MainImg.Width%>", "640"},
      {"<%MainImg.Height%>", "480"},
      {"<%MainImg.Exif.Date%>", "2010:05:01 14:30:00"},
      {"<%MainImg.Exif.Time%>", "2010:05:01 14:30:00"},
      {"<%MainImg.IPTC.Headline%>", "Sun"},
      {"<%MainImg.IPTC.City%>", ""},
  };
  struct TCase {
    const char* line;
    const char* want;
  } cases[] = {
      {"Slide <%SlideIndex%> of <%SlidesCount%>", "Slide 3 of 10"},
      {"<%slideindex%>/<%SLIDESCOUNT%>", "3/10"},
      {"<%SlideIndex%><%SlideIndex%>", "33"},
      {"<%MainImg.PathNameExt%>", "pics\\holiday\\beach.day.jpg"},
      {"<%MainImg.FileName%>", "beach.day"},
      {"<%MainImg.FileNameExt%>", "beach.day.jpg"},
      {"<%MainImg.PathName%>", "pics\\holiday\\beach.day"},
      {"<%MainImg.FolderPath%>", "pics\\holiday\\"},
      {"<%MainImg.FolderName%>", "holiday"},
      {"<%MainImg.Width%> x <%MainImg.Height%>", "640 x 480"},
      {"<%MainImg.Exif.Date%>", "2010:05:01"},
      {"<%MainImg.Exif.Time%>", "14:30:00"},
      {"<%MainImg.IPTC.Headline%>!", "Sun!"},
      {"<%MainImg.IPTC.City%>", " "},
      {"", " "},
      {"<%Unknown%> stays", "<%Unknown%> stays"},
      {"no macros", "no macros"},
  };
  const TRef<TMTParser> parser = Parser(values);
  for (const TCase& c : cases) EXPECT_EQ(parser->ExpandMacros(c.line), c.want) << c.line;
}

TEST(TextMacros, AValueHoldingItsOwnMacroDoesNotLoop) {
  const TRef<TMTParser> parser = Parser({{"<%SlideIndex%>", "<%SlideIndex%>!"}});
  // The value put in place of a macro is not scanned again, so a value holding its own macro
  // appears once per occurrence instead of expanding forever.
  EXPECT_EQ(parser->ExpandMacros("<%SlideIndex%> <%SlideIndex%>"), "<%SlideIndex%>! <%SlideIndex%>!");
}

TEST(TextMacros, ValuesAreAskedOnlyForMacrosTheLineHolds) {
  int asked = 0;
  const TRef<TMTParser> parser = Parser({{"<%SlidesCount%>", "4"}}, &asked);
  EXPECT_EQ(parser->ExpandMacros("plain"), "plain");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(parser->ExpandMacros("<%SlidesCount%> <%SlidesCount%>"), "4 4");
  // Two occurrences of one macro cost one call to the provider.
  EXPECT_EQ(asked, 1);
}

TEST(TextMacros, AParserWithoutProviderFailsItsCheck) {
  const TRef<TMTParser> parser = MakeRef<TMTParser>();
  // A parser built without a provider fails its assertion on first use.
  EXPECT_THROW(parser->ExpandMacros("x"), EAssertion);
}

TEST(TextMacros, ATextShowsItsSlidesValuesAndMainPicture) {
  InstallPictureKinds();
  InstallObjectEffects();
  test::TSlideRig rig(test::Obj("Text", "Caption", "Text=Slide <%SlideIndex%> of <%SlidesCount%>: <%MainImg.FileName%>\n") +
                      test::Obj("Frame", "Box", "",
                                test::Obj("Image", "NotMain", "ImageName=pics\\other.png\n") +
                                    test::Obj("Image", "Main", "ImageName=pics\\beach.jpg\nImageIndex=0\n")));
  // Slide number 2 is expected to show as 3 in the text, and the count 10 as set.
  rig.slide->SetSlideNumber(2);
  rig.host->SetSlideCount(10);
  auto* text = dynamic_cast<TZolText*>(&rig.Object("Caption"));
  ASSERT_NE(text, nullptr);
  // The main picture is the image that has an ImageIndex, even though it is nested in a frame
  // after another image.
  EXPECT_EQ(FindMainPicture(*rig.slide), dynamic_cast<TZolImage*>(&rig.Object("Main")));
  EXPECT_EQ(ExpandTextMacros(*text, text->Lines()[0]), "Slide 3 of 10: beach");
  // Both values are empty here, and the result is "|" rather than a space. Only a result that is
  // wholly empty becomes " ".
  EXPECT_EQ(ExpandTextMacros(*text, "<%MainImg.Width%>|<%MainImg.IPTC.City%>"), "|");
}

TEST(TextMacros, ASlideWithoutAMainPictureGivesEmptyPictureValues) {
  InstallPictureKinds();
  InstallObjectEffects();
  test::TSlideRig rig(test::Obj("Text", "Caption", "Text=x\n") +
                      test::Obj("Image", "NoIndex", "ImageName=a.jpg\n"));
  auto* text = dynamic_cast<TZolText*>(&rig.Object("Caption"));
  ASSERT_NE(text, nullptr);
  // No image has an ImageIndex, so there is no main picture and its macros expand to the
  // single-space empty result.
  EXPECT_EQ(FindMainPicture(*rig.slide), nullptr);
  EXPECT_EQ(ExpandTextMacros(*text, "<%MainImg.PathNameExt%>"), " ");
}

}  // namespace
}  // namespace zol
