// Printing on a private CUPS scheduler started by the test, with a printer
// whose device is a file: a slide rendered by the program goes through the
// print dialog, reaches the printer as a one-page PDF in the orientation
// the picture asks for, and the page read back with poppler shows the
// picture centred at the largest size that fits; "Only Main Image" prints
// the slide's main picture; the printer chooser picks the printer; a
// printer that is not there fails with its text. When the scheduler cannot
// start, these tests fail and say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "cups_server.h"
#include "dialogs/scripted_dialog_host.h"
#include "dialogs/zol_print_dialog.h"
#include "image/image_loaders.h"
#include "image/png_decoder.h"
#include "image/png_writer.h"
#include "package/show_locator.h"
#include "shell/call_back_class.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

constexpr uint32_t kSlide = 0xC03020, kMain = 0x2040D0;
// Middles of the print dialog's controls at 96 dpi.
constexpr int kPrintX = 74, kPrintY = 24, kBoxX = 207, kBoxY = 61, kChangeX = 74, kChangeY = 61;

TRef<TPixelImage> ReadPng(const std::string& path) {
  const std::string bytes = test::CupsServer::ReadFile(path);
  if (bytes.empty()) return nullptr;
  return DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, {});
}

bool Near(uint32_t a, uint32_t b, int tolerance = 16) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class PrintCups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Error(), "") << "the print tests need their own CUPS scheduler";
    InstallImageLoaders();
    // A 320 x 180 slide in one colour; its main picture a 100 x 200 one.
    auto main = MakeRef<TPixelImage>(100, 200, TPixelFormat::kARGB32);
    main->Fill(0xFF000000u | kMain);
    std::string error;
    ASSERT_TRUE(WritePngFile(*main, dir_ / "main.png", error)) << error;
    project_ = dir_.Write("show.zol",
                          "[Main]\nopt_scr_width=320\nopt_scr_height=180\nopt_scr_full=0\n[Times]\nopt_slidescount=1\n"
                          "opt_synchpos1=60000\n[Slide1]\nbstyle=1\nbcolor=" +
                              std::to_string(kSlide) + "\npicture=main.png\n");
    const test::RunResult run =
        test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) + " " +
                         test::ShellQuote(project_) + " -render " + test::ShellQuote(dir_ / "frames") + " -frames 100");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    frame_ = ReadPng(dir_ / "frames/frame_00000100.png");
    ASSERT_TRUE(frame_);
    locator_ = OpenProjectShow(project_);
    ASSERT_TRUE(locator_ && locator_->Project());
  }

  // Runs the print dialog with SCRIPT; the printed page as a picture at 36
  // dpi, and the page size pdfinfo reports.
  void Print(TScriptedDialogHost& host, TPicturePrinter& printer) {
    TCallBackClass pictures(locator_, frame_, 0);
    RunPrintDialog(host, *locator_->Project(), pictures.Routine(), {&printer, dir_.Path().string()});
  }
  struct TPage {
    TRef<TPixelImage> picture;
    std::string info;
  };
  TPage Printed() {
    TPage page;
    const std::string pdf = server_.TakePrinted();
    if (pdf.empty()) {
      ADD_FAILURE() << "nothing printed: " << test::CupsServer::ReadFile(server_.Dir() / "error_log");
      return page;
    }
    const std::string path = dir_.Write("printed.pdf", pdf);
    page.info = test::RunCommand("pdfinfo " + test::ShellQuote(path)).out;
    const test::RunResult raster =
        test::RunCommand("pdftoppm -r 36 -png " + test::ShellQuote(path) + " " + test::ShellQuote(dir_ / "page"));
    EXPECT_EQ(raster.exitCode, 0) << raster.err;
    page.picture = ReadPng(dir_ / "page-1.png");
    return page;
  }

  test::CupsServer& server_ = test::CupsServer::Shared();
  test::TempDir dir_;
  std::string project_;
  TRef<TPixelImage> frame_;
  TRef<TZolShowLocator> locator_;
};

TEST_F(PrintCups, SlideFramePrintsLandscapeFittedToTheWidth) {
  TScriptedDialogHost host;
  host.Click(kPrintX, kPrintY);
  TPicturePrinter printer;
  Print(host, printer);
  const TPage page = Printed();
  ASSERT_TRUE(page.picture) << page.info;
  EXPECT_TRUE(std::regex_search(page.info, std::regex("Pages: +1\\n"))) << page.info;
  EXPECT_TRUE(std::regex_search(page.info, std::regex("Page size: +84[12]\\.\\d+ x 59[45]\\.\\d+ pts"))) << page.info;
  // 842 x 595 points at 36 dpi; the 16:9 frame fills the width, centred.
  EXPECT_NEAR(page.picture->Width(), 421, 1);
  EXPECT_NEAR(page.picture->Height(), 298, 1);
  const int w = page.picture->Width(), h = page.picture->Height();
  EXPECT_TRUE(Near(page.picture->GetPixel(w / 2, h / 2) & 0xFFFFFF, kSlide)) << std::hex << page.picture->GetPixel(w / 2, h / 2);
  EXPECT_TRUE(Near(page.picture->GetPixel(3, h / 2) & 0xFFFFFF, kSlide));
  // 236.8 x 421 picture: white bands of 30.5 pixels above and below.
  EXPECT_TRUE(Near(page.picture->GetPixel(w / 2, 10) & 0xFFFFFF, 0xFFFFFF));
  EXPECT_TRUE(Near(page.picture->GetPixel(w / 2, h - 10) & 0xFFFFFF, 0xFFFFFF));
  EXPECT_TRUE(Near(page.picture->GetPixel(w / 2, 36) & 0xFFFFFF, kSlide));
}

TEST_F(PrintCups, OnlyMainImagePrintsTheMainPicturePortrait) {
  TScriptedDialogHost host;
  host.Click(kBoxX, kBoxY);
  host.Click(kPrintX, kPrintY);
  TPicturePrinter printer;
  Print(host, printer);
  const TPage page = Printed();
  ASSERT_TRUE(page.picture) << page.info;
  EXPECT_TRUE(std::regex_search(page.info, std::regex("Page size: +59[45]\\.\\d+ x 84[12]\\.\\d+ pts"))) << page.info;
  const int w = page.picture->Width(), h = page.picture->Height();
  EXPECT_TRUE(Near(page.picture->GetPixel(w / 2, h / 2) & 0xFFFFFF, kMain)) << std::hex << page.picture->GetPixel(w / 2, h / 2);
  // 1:2 on 595 x 842: 421 points wide, centred: white at the sides.
  EXPECT_TRUE(Near(page.picture->GetPixel(10, h / 2) & 0xFFFFFF, 0xFFFFFF));
  EXPECT_TRUE(Near(page.picture->GetPixel(w - 10, h / 2) & 0xFFFFFF, 0xFFFFFF));
}

TEST_F(PrintCups, ChooserPicksThePrinterAndAMissingPrinterFails) {
  TPicturePrinter printer;
  printer.SetPrinter("no-such-printer");
  {
    TScriptedDialogHost host;
    host.Click(kPrintX, kPrintY);
    EXPECT_THROW(
        {
          try {
            Print(host, printer);
          } catch (const EPrinterError& e) {
            EXPECT_STREQ(e.what(), "Printer selected is not valid");
            throw;
          }
        },
        EPrinterError);
  }
  {
    // Change Printer: the one printer is the chooser's first button.
    TScriptedDialogHost host;
    host.Click(kChangeX, kChangeY);
    host.Click(150, 46);
    host.Click(kPrintX, kPrintY);
    Print(host, printer);
    EXPECT_EQ(printer.Printer(), test::CupsServer::kPrinter);
    ASSERT_GE(host.Shown().size(), 2u);
    EXPECT_EQ(host.Shown()[1].setup.caption, "Change Printer");
    EXPECT_TRUE(Printed().picture);
  }
}

}  // namespace
}  // namespace zol
