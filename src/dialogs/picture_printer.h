// TPicturePrinter: the process's current printer (the system's default
// until the printer chooser picks another) and putting a picture on paper:
// a one-page PDF in the chosen orientation, the picture as large as the
// printable area allows and centred, sent to the printer as a job. Errors
// that stop a print carry the printer's texts (EPrinterError). Owned by the
// main window; main thread.
#pragma once

#include <stdexcept>
#include <string>

#include "render/pixel_image.h"

namespace zol {

class EPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPicturePrinter {
 public:
  // The printer jobs go to; empty: the system's default printer.
  const std::string& Printer() const { return printer_; }
  void SetPrinter(std::string name) { printer_ = std::move(name); }
  // The printer a job would go to now; fails when there is none.
  std::string CurrentPrinter() const;

  void SetLandscape(bool landscape) { landscape_ = landscape; }
  bool Landscape() const { return landscape_; }

  // Prints BITMAP as one page of a document named TITLE; false when the job
  // could not be sent (logged). Fails with EPrinterError when there is no
  // valid printer.
  bool PrintPicture(const TPixelImage& bitmap, const std::string& title);

  // Device pixels per inch of the page grid the picture is fitted on.
  static constexpr int kDeviceDpi = 300;

 private:
  std::string printer_;
  bool landscape_ = false;
};

}  // namespace zol
