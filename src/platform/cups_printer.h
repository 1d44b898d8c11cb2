// The desktop's printers through CUPS: the list with the default printer,
// the page a printer prints by default, and sending a document file to a
// printer as a job. The CUPS server is the user's (CUPS_SERVER and the
// client configuration decide which). Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zol::platform {

struct PrinterInfo {
  std::string name;
  std::string description;  // "printer-info", may be empty
  bool isDefault = false;
};

// Every printer the server offers; empty (with ERROR) when it cannot be asked.
std::vector<PrinterInfo> ListPrinters(std::string& error);

// A printer's default page in points (1/72 inch) and the margins it cannot
// print on; nothing when the printer does not say.
struct PrinterPage {
  double width = 0, height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<PrinterPage> DefaultPage(const std::string& printer);

// Sends the file PATH (its type found by the server) to PRINTER as a job
// named TITLE; the job's id, or 0 with ERROR.
int PrintDocument(const std::string& printer, const std::string& path, const std::string& title, std::string& error);

}  // namespace zol::platform
