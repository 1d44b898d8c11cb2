// The print dialog's commands through the scripted input queue, with a
// picture supplier of the test's own: which pictures Print asks for, the
// printer's error passing to the caller after the dialog closed, Save of the
// main picture's bytes and of the frame as a bitmap file (offered names,
// cancelling, replacing an existing file), and no Save without CanRestore.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "dialogs/scripted_dialog_host.h"
#include "dialogs/zol_print_dialog.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

// Builds a project from INI text, which must outlive the dialog call that reads it.
TRef<TIniFile> Project(const std::string& text) {
  auto project = MakeRef<TIniFile>();
  project->Load(text);
  return project;
}

// Middles of the controls at 96 dpi.
constexpr int kPrintX = 74, kPrintY = 24, kSaveX = 207, kSaveY = 24, kBoxX = 207, kBoxY = 61;

// A picture supplier that records each requested mode as an int. The cases read 0 as the main
// picture, 1 as the frame and 2 as the main file. The flags make those modes fail.
struct Supplier {
  std::vector<int> calls;
  bool mainPicture = true, frame = true;
  // Save offers only the part after the backslash, so files land as photo.JPG in the save folder.
  std::string name = "pics\\photo.JPG";
  std::string fileBytes = "\xFF\xD8 package bytes \xFF\xD9";
  // The index handed back names a saved frame: 2 gives Slide3.bmp.
  int32_t slide = 2;
  // The routine captures this, so the Supplier must outlive every dialog that calls it.
  TPictureSupplier Routine() {
    return [this](TSupplyMode mode, int32_t& index, std::string& outName, TStream* stream,
                  TRef<TPixelImage>* bitmap) {
      // Recorded before any early return, so refused requests count too.
      calls.push_back(int(mode));
      index = slide;
      outName = name;
      switch (mode) {
        case TSupplyMode::MainPicture:
          if (!mainPicture) return false;
          *bitmap = MakeRef<TPixelImage>(40, 40, TPixelFormat::kARGB32);
          return true;
        case TSupplyMode::Frame:
          if (!frame) return false;
          *bitmap = MakeRef<TPixelImage>(64, 48, TPixelFormat::kARGB32);
          (*bitmap)->Fill(0xFF3366CC);
          return true;
        case TSupplyMode::MainFile:
          // An empty name refuses the main file, which makes Save fall back to the frame bitmap.
          if (!stream || name.empty()) return false;
          stream->WriteBuffer(fileBytes.data(), fileBytes.size());
          // Rewound so the saver reads the bytes from the start.
          stream->SetPosition(0);
          return true;
      }
      return false;
    };
  }
};

void Click(TScriptedDialogHost& host, int x, int y) { host.Click(x, y); }

// Reads in binary so the 0xFF bytes and the bitmap header compare exactly.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

TEST(PrintDialog, PrintAsksForThePicturesInOrder) {
  struct Case {
    const char* name;
    bool check, mainPicture, frame;
    std::vector<int> calls;
    bool printerError;
  };
  const std::vector<Case> cases = {
      {"frame", false, true, true, {1}, true},
      {"only main image", true, true, true, {0}, true},
      {"main image missing: the frame", true, false, true, {0, 1}, true},
      {"nothing to print", true, false, false, {0, 1}, false},
  };
  for (const Case& c : cases) {
    Supplier supplier;
    supplier.mainPicture = c.mainPicture;
    supplier.frame = c.frame;
    TScriptedDialogHost host;
    if (c.check) Click(host, kBoxX, kBoxY);
    Click(host, kPrintX, kPrintY);
    // This Escape must still be pending afterwards, proving Print closed the dialog by itself.
    host.Push(TDialogEvent::Key(dialog_key::kEscape));  // left over when the dialog ended
    bool failed = false;
    try {
      // Empty services give no printer, hence the default-printer error after the dialog closed.
      RunPrintDialog(host, *Project("[Main]\n"), supplier.Routine(), {});
    } catch (const EPrinterError& e) {
      failed = true;
      EXPECT_STREQ(e.what(), "There is no default printer currently selected") << c.name;
    }
    EXPECT_EQ(failed, c.printerError) << c.name;
    EXPECT_EQ(supplier.calls, c.calls) << c.name;
    EXPECT_EQ(host.Pending(), 1u) << c.name << ": the dialog did not close at Print";
  }
}

class SaveTest : public ::testing::Test {
 protected:
  // Returns ShowModal's result: 1 when the dialog closed through Save, 2 when Escape closed it.
  // Null printer services and the temp folder for saving.
  int Run(TScriptedDialogHost& host, const std::string& project = "[Main]\nCanRestore=1\n") {
    TRef<TZolPrintDialog> dialog = MakeRef<TZolPrintDialog>(*Project(project), supplier_.Routine(),
                                                            TPrintServices{nullptr, dir_.Path().string()});
    return dialog->ShowModal(host);
  }
  Supplier supplier_;
  test::TempDir dir_;
};

TEST_F(SaveTest, MainPictureBytesUnderItsOwnName) {
  TScriptedDialogHost host;
  Click(host, kBoxX, kBoxY);
  Click(host, kSaveX, kSaveY);
  host.Push(TDialogEvent::Key(dialog_key::kReturn));  // the offered name
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(ReadAll(dir_ / "photo.JPG"), supplier_.fileBytes);
  ASSERT_EQ(host.Shown().size(), 2u);
  EXPECT_EQ(host.Shown()[1].setup.caption, "Save As");
  EXPECT_EQ(supplier_.calls, std::vector<int>{2});
}

TEST_F(SaveTest, CancelledMainPictureSaveLeavesTheDialogOpen) {
  TScriptedDialogHost host;
  Click(host, kBoxX, kBoxY);
  Click(host, kSaveX, kSaveY);
  host.Push(TDialogEvent::Key(dialog_key::kEscape));  // the save dialog
  host.Push(TDialogEvent::Key(dialog_key::kEscape));  // the print dialog
  EXPECT_EQ(Run(host), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST_F(SaveTest, TypedNameGetsTheDefaultExtension) {
  TScriptedDialogHost host;
  Click(host, kBoxX, kBoxY);
  Click(host, kSaveX, kSaveY);
  // Nine Backspaces, as many as photo.JPG has characters, clear the offered name; the saved
  // copy.JPG shows the main file's extension being added.
  for (int i = 0; i < 9; ++i) host.Push(TDialogEvent::Key(dialog_key::kBack));
  host.Type("copy", true);
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(ReadAll(dir_ / "copy.JPG"), supplier_.fileBytes);
}

TEST_F(SaveTest, FrameAsBitmapNamedAfterTheSlide) {
  supplier_.name = "";  // the slide has no main picture
  TScriptedDialogHost host;
  Click(host, kBoxX, kBoxY);
  Click(host, kSaveX, kSaveY);
  host.Push(TDialogEvent::Key(dialog_key::kReturn));
  EXPECT_EQ(Run(host), 1);
  const std::string bmp = ReadAll(dir_ / "Slide3.bmp");
  // 54 header bytes plus 48 rows of 64 × 3 = 192 bytes; 192 is a multiple of 4, so rows need no
  // padding.
  ASSERT_EQ(bmp.size(), 54u + 64u * 3u * 48u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(uint8_t(bmp[18]), 64);  // width
  EXPECT_EQ(uint8_t(bmp[22]), 48);  // height
  EXPECT_EQ(uint8_t(bmp[54]), 0xCC);  // blue, green, red of the first pixel
  EXPECT_EQ(uint8_t(bmp[55]), 0x66);
  EXPECT_EQ(uint8_t(bmp[56]), 0x33);
}

// Without the box ticked, Save takes the frame. Cancelling that save still closes the dialog with
// 1, and one Escape remains queued.
TEST_F(SaveTest, CancelledFrameSaveStillClosesTheDialog) {
  TScriptedDialogHost host;
  Click(host, kSaveX, kSaveY);
  host.Push(TDialogEvent::Key(dialog_key::kEscape));
  host.Push(TDialogEvent::Key(dialog_key::kEscape));
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(host.Pending(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST_F(SaveTest, ExistingFileIsReplacedOnlyAfterYes) {
  dir_.Write("photo.JPG", "old");
  {
    TScriptedDialogHost host;
    Click(host, kBoxX, kBoxY);
    Click(host, kSaveX, kSaveY);
    host.Push(TDialogEvent::Key(dialog_key::kReturn));  // save: asks
    host.Push(TDialogEvent::Key(dialog_key::kReturn));  // No is the default
    host.Push(TDialogEvent::Key(dialog_key::kEscape));  // save dialog again: cancel
    host.Push(TDialogEvent::Key(dialog_key::kEscape));  // print dialog
    EXPECT_EQ(Run(host), 2);
    EXPECT_EQ(ReadAll(dir_ / "photo.JPG"), "old");
    // Four windows in order: print, save, the replace confirmation, then the save dialog again.
    ASSERT_EQ(host.Shown().size(), 4u);
    EXPECT_EQ(host.Shown()[2].setup.caption, "Confirm Save As");
  }
  {
    TScriptedDialogHost host;
    Click(host, kBoxX, kBoxY);
    Click(host, kSaveX, kSaveY);
    host.Push(TDialogEvent::Key(dialog_key::kReturn));
    // Shift+Tab moves focus from the default No back to Yes.
    host.Push(TDialogEvent::Key(dialog_key::kTab, dialog_key::kShift));  // No -> Yes
    host.Push(TDialogEvent::Key(dialog_key::kReturn));
    EXPECT_EQ(Run(host), 1);
    EXPECT_EQ(ReadAll(dir_ / "photo.JPG"), supplier_.fileBytes);
  }
}

// Without CanRestore there is no Save button: a click at its place does nothing, and the supplier
// is never called.
TEST_F(SaveTest, NoSaveButtonWithoutCanRestore) {
  TScriptedDialogHost host;
  Click(host, kSaveX, kSaveY);
  host.Push(TDialogEvent::Key(dialog_key::kEscape));
  EXPECT_EQ(Run(host, "[Main]\n"), 2);
  EXPECT_TRUE(supplier_.calls.empty());
  TRef<TZolPrintDialog> dialog = MakeRef<TZolPrintDialog>(*Project("[Main]\n"), supplier_.Routine());
  EXPECT_EQ(dialog->Items().size(), 3u);
  EXPECT_EQ(dialog->SaveButton(), nullptr);
}

}  // namespace
}  // namespace zol
