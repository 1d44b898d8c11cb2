// The in-memory templates of the password and print dialogs, byte for byte
// against templates assembled here from the dialogs' layout tables, at
// several screen resolutions; and the design-size conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/zol_password_dialog.h"
#include "dialogs/zol_print_dialog.h"
#include "foundation/ini_file.h"

namespace zol {
namespace {

// A template written the long way: a list of bytes.
class Bytes {
 public:
  // Writes the low 16 bits as two bytes, low byte first; higher bits are dropped, so Word(0x12345)
  // appends 0x45 then 0x23.
  void Word(uint32_t v) {
    out_ += char(v & 0xFF);
    out_ += char((v >> 8) & 0xFF);
  }
  // Low word first, then high word, giving four little-endian bytes: 0x94C809C5 becomes C5 09 C8
  // 94.
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  // ASCII and the few Latin letters the tests use, as UTF-16 with the closing zero.
  void Text(const std::u16string& text) {
    // Each UTF-16 code unit becomes one little-endian word, so u"ä" (U+00E4) is written as E4 00.
    for (char16_t c : text) Word(c);
    Word(0);
  }
  // Pads with zero bytes until the total length is a multiple of four; an already aligned buffer
  // is left as it is. Each row in Expected starts after this padding.
  void Align() {
    while (out_.size() % 4) out_ += '\0';
  }
  const std::string& Get() const { return out_; }

 private:
  std::string out_;
};

// One control in design units: position and size before scaling, control id, style, class atom and
// caption. An empty caption is written as a single zero word.
struct Row {
  int left, top, width, height, id;
  uint32_t style;
  uint16_t atom;
  std::u16string text;
};

// For example, 75 at 120 dpi is 93.75, which becomes 94; 62 at 120 dpi is exactly 77.5, which
// becomes the even 78.
int Scaled(int v, int dpi) {
  // Halves to even, the way the screen's conversion rounds.
  return int(std::nearbyint(double(v) * dpi / 96.0));
}

// Builds the header, then one block per row. The dialog size and every control rectangle are
// scaled by the vertical dpi only. The horizontal dpi matters only when it is 120, where it sets
// the font size to 9. So {96, 120} scales by 120 with font Scaled(8, 120) = 10, and {120, 100}
// scales by 100 with font 9.
std::string Expected(int width, int height, const std::u16string& caption, const std::vector<Row>& rows, int hdpi,
                     int vdpi) {
  Bytes b;
  b.Dword(0x94C809C5);
  b.Dword(0);
  // The item count comes from the table, so adding or removing a row changes this word as well as
  // the body.
  b.Word(uint32_t(rows.size()));
  b.Word(0);
  b.Word(0);
  b.Word(uint32_t(Scaled(width, vdpi)));
  b.Word(uint32_t(Scaled(height, vdpi)));
  b.Word(0);
  b.Word(0);
  b.Text(caption);
  // At 144 this gives Scaled(8, 144) = 12, and at 96 it gives 8; this matches the FontSize checks
  // at the end of the file.
  b.Word(hdpi == 120 ? 9 : uint32_t(Scaled(8, vdpi)));
  b.Text(u"MS Shell Dlg 2");
  for (const Row& r : rows) {
    // Captions have different lengths, so without this padding every row after the first would
    // start at the wrong offset.
    b.Align();
    b.Dword(r.style);
    // Only the row with atom 0x81 (the password edit) gets the extra value 0x200; every other row
    // writes 0.
    b.Dword(r.atom == 0x81 ? 0x200 : 0);
    b.Word(uint32_t(Scaled(r.left, vdpi)));
    b.Word(uint32_t(Scaled(r.top, vdpi)));
    b.Word(uint32_t(Scaled(r.width, vdpi)));
    b.Word(uint32_t(Scaled(r.height, vdpi)));
    b.Word(uint32_t(r.id));
    // The 0xFFFF word comes before the atom, so the class is given as a number and not as a name.
    b.Word(0xFFFF);
    b.Word(r.atom);
    if (r.text.empty())
      b.Word(0);
    else
      b.Text(r.text);
    // Each row ends with one more zero word, written even when its text is empty.
    b.Word(0);
  }
  return b.Get();
}

// The dialogs read their switches and caption texts from this parsed INI text.
TRef<TIniFile> Project(const std::string& text) {
  auto project = MakeRef<TIniFile>();
  project->Load(text);
  return project;
}

// Every style except kStatic starts from 0x50010000; kDefault and kCheck differ from kButton only
// in their low bits.
constexpr uint32_t kButton = 0x50010000, kDefault = 0x50010001, kCheck = 0x50010003,
                   kPasswordEdit = 0x50010000 | 0x04000000 | 0x00800000 | 0x40 | 0x20 | 0x80, kStatic = 0x50000000;

struct DpiCase {
  int h, v;
};

class TemplateTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(TemplateTest, PasswordDialogWithDefaultTexts) {
  const DpiCase dpi = GetParam();
  // Only opt_usepass is set, so the caption and the row texts are the defaults.
  TRef<TZolPasswordDialog> dialog = MakeRef<TZolPasswordDialog>(*Project("[Main]\nopt_usepass=1\n"));
  const std::vector<Row> rows = {
      {12, 12, 244, 16, 0, kStatic, 0x82, u"Enter password:"},
      {12, 32, 236, 21, 0, kPasswordEdit, 0x81, u""},
      {52, 62, 75, 25, 1, kDefault, 0x80, u"OK"},
      {133, 62, 75, 25, 2, kButton, 0x80, u"Cancel"},
  };
  // The comparison covers the whole string, so one wrong byte anywhere fails the test.
  EXPECT_EQ(dialog->TemplateBytes({dpi.h, dpi.v}), Expected(260, 98, u"Password required", rows, dpi.h, dpi.v));
}

TEST_P(TemplateTest, PrintDialogWithShowTextsAndSave) {
  const DpiCase dpi = GetParam();
  // CanRestore=1 adds the Speichern row, which the next test lacks. The label is UTF-8 in the INI
  // text and is expected as UTF-16 U+00E4, so the conversion is checked too.
  TRef<TIniFile> project = Project(
      "[Main]\nCanRestore=1\nopt_lng_print_caption=Drucken\nopt_lng_print_button5=Drucken\n"
      "opt_lng_print_button6=Speichern\nopt_lng_print_button7=Nur Hauptbild\nopt_lng_print_label=Drucker \xC3\xA4ndern\n");
  TRef<TZolPrintDialog> dialog = MakeRef<TZolPrintDialog>(*project, TPictureSupplier{});
  const std::vector<Row> rows = {
      {12, 12, 125, 25, 1001, kButton, 0x80, u"Drucken"},
      {145, 12, 125, 25, 1002, kButton, 0x80, u"Speichern"},
      {145, 49, 125, 25, 0, kCheck, 0x80, u"Nur Hauptbild"},
      {12, 49, 125, 25, 1000, kButton, 0x80, u"Drucker \u00E4ndern"},
  };
  EXPECT_EQ(dialog->TemplateBytes({dpi.h, dpi.v}), Expected(282, 86, u"Drucken", rows, dpi.h, dpi.v));
}

// With an empty [Main] there is no save row, and the texts fall back to English. The other rows
// keep the positions they have in the previous test.
TEST_P(TemplateTest, PrintDialogWithoutSave) {
  const DpiCase dpi = GetParam();
  TRef<TZolPrintDialog> dialog = MakeRef<TZolPrintDialog>(*Project("[Main]\n"), TPictureSupplier{});
  const std::vector<Row> rows = {
      {12, 12, 125, 25, 1001, kButton, 0x80, u"Print"},
      {145, 49, 125, 25, 0, kCheck, 0x80, u"Only Main Image"},
      {12, 49, 125, 25, 1000, kButton, 0x80, u"Change Printer"},
  };
  EXPECT_EQ(dialog->TemplateBytes({dpi.h, dpi.v}), Expected(282, 86, u"Print", rows, dpi.h, dpi.v));
}

// Two of the pairs have different horizontal and vertical dpi, which exercises the vertical-only
// scaling and the font rule that depends on the horizontal dpi.
INSTANTIATE_TEST_SUITE_P(Dpi, TemplateTest, ::testing::Values(DpiCase{96, 96}, DpiCase{120, 120}, DpiCase{144, 144},
                                                              DpiCase{96, 120}, DpiCase{120, 100}));

TEST(DialogDpi, ScalesDesignValuesWithHalvesToEven) {
  struct Case {
    int v, dpi, expected;
  };
  // 62 * 120 / 96 = 77.5 gives 78, and 98 * 144 / 96 = 147. The 48 dpi rows show halves rounding
  // to even in both directions.
  for (const Case& c : std::vector<Case>{{75, 120, 94},
                                         {62, 120, 78},
                                         {260, 144, 390},
                                         {98, 144, 147},
                                         {282, 144, 423},
                                         {86, 144, 129},
                                         {1, 48, 0},   // 0.5 -> 0
                                         {3, 48, 2},   // 1.5 -> 2
                                         {5, 48, 2},   // 2.5 -> 2
                                         {8, 96, 8}})
    EXPECT_EQ((TDialogDpi{96, c.dpi}.Scale(c.v)), c.expected) << c.v << " at " << c.dpi;
  // At 120 dpi the font size is 9, not the 10 that Scaled(8, 120) would give; at 144 it is 8 * 1.5
  // = 12.
  EXPECT_EQ((TDialogDpi{120, 120}.FontSize()), 9);
  EXPECT_EQ((TDialogDpi{144, 144}.FontSize()), 12);
  EXPECT_EQ((TDialogDpi{96, 96}.FontSize()), 8);
}

}  // namespace
}  // namespace zol
