/*
 * Prints a picture by fitting it into the printable area on a 300-dpi grid and writing it as a
 * one-page PDF to a temporary file. It then hands that file to the print system and deletes it.
 */
#include "dialogs/picture_printer.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>

#include "dialogs/pdf_page.h"
#include "dialogs/print_placement.h"
#include "foundation/log.h"
#include "platform/cups_printer.h"

namespace zol {
namespace {

// A4 when the printer does not name its page.
constexpr double kA4Width = 595.276, kA4Height = 841.89;

std::string TempPdfPath() {
  // The process id plus a counter for this process keep each job's file name distinct.
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          ("zolviewer-print-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".pdf"))
      .string();
}

}  // namespace

std::string TPicturePrinter::CurrentPrinter() const {
  std::string error;
  const std::vector<platform::PrinterInfo> printers = platform::ListPrinters(error);
  // An empty choice means the system default; a named printer must appear in the current list, and
  // otherwise an EPrinterError is thrown.
  if (printer_.empty()) {
    for (const platform::PrinterInfo& p : printers)
      if (p.isDefault) return p.name;
    throw EPrinterError("There is no default printer currently selected");
  }
  for (const platform::PrinterInfo& p : printers)
    if (p.name == printer_) return p.name;
  throw EPrinterError("Printer selected is not valid");
}

bool TPicturePrinter::PrintPicture(const TPixelImage& bitmap, const std::string& title) {
  const std::string printer = CurrentPrinter();
  platform::PrinterPage page{kA4Width, kA4Height};
  if (std::optional<platform::PrinterPage> known = platform::DefaultPage(printer)) page = *known;
  // The page turns with the orientation; its margins turn with it.
  const bool pageIsLandscape = page.width > page.height;
  // Width and height swap so that the page matches the chosen orientation, and the four margins
  // are rotated along with them.
  if (landscape_ != pageIsLandscape) {
    page = {page.height, page.width, page.top, page.right, page.bottom, page.left};
  }
  // Converts points to 300-dpi device pixels, truncated: A4's 595.276 points become 2480.
  const auto device = [](double points) { return int64_t(points * kDeviceDpi / 72.0); };
  const int64_t areaW = device(page.width - page.left - page.right);
  const int64_t areaH = device(page.height - page.top - page.bottom);
  const TPrintPlacement fit = FitOnPage(bitmap.Width(), bitmap.Height(), areaW, areaH);
  // A placement with no area prints nothing.
  if (fit.width <= 0 || fit.height <= 0) return false;
  const auto points = [](int64_t pixels) { return double(pixels) * 72.0 / kDeviceDpi; };
  TPdfPicturePage pdf;
  pdf.pageWidth = page.width;
  pdf.pageHeight = page.height;
  pdf.left = page.left + points(fit.left);
  pdf.top = page.top + points(fit.top);
  pdf.width = points(fit.width);
  pdf.height = points(fit.height);
  pdf.title = title;
  const std::string path = TempPdfPath();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << OnePagePdf(bitmap, pdf);
    if (!file) {
      LogText("Print: the page cannot be written to " + path);
      std::filesystem::remove(path);
      return false;
    }
  }
  std::string error;
  const int job = platform::PrintDocument(printer, path, title, error);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  // A job id of 0 means the job was not accepted; the temporary file has been removed either way.
  if (job == 0) {
    LogText("Print job not sent to " + printer + ": " + error);
    return false;
  }
  LogText("Print job " + std::to_string(job) + " sent to " + printer);
  return true;
}

}  // namespace zol
