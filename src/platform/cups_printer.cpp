/*
 * Wraps the CUPS client calls that list printers, read a printer's default media and submit a
 * print job, each through the default server connection. The destination list is freed by a
 * deleter that carries its own count.
 */
#include "platform/cups_printer.h"

#include <cups/cups.h>

#include <memory>

namespace zol::platform {
namespace {

struct DestsDeleter {
  int count;
  // cupsFreeDests needs the count the list was built with, so the deleter stores it.
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using Dests = std::unique_ptr<cups_dest_t, DestsDeleter>;

Dests GetDests(int& count) {
  cups_dest_t* dests = nullptr;
  count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  return Dests(dests, DestsDeleter{count});
}

}  // namespace

std::vector<PrinterInfo> ListPrinters(std::string& error) {
  int count = 0;
  Dests dests = GetDests(count);
  std::vector<PrinterInfo> printers;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = dests.get()[i];
    if (d.instance) continue;  // instances share their printer's queue
    PrinterInfo info;
    info.name = d.name ? d.name : "";
    if (const char* text = cupsGetOption("printer-info", d.num_options, d.options)) info.description = text;
    info.isDefault = d.is_default != 0;
    printers.push_back(std::move(info));
  }
  // The error is set only when nothing was listed and CUPS reports a status above the OK ones.
  if (printers.empty() && cupsLastError() > IPP_STATUS_OK_CONFLICTING) error = cupsLastErrorString();
  return printers;
}

std::optional<PrinterPage> DefaultPage(const std::string& printer) {
  int count = 0;
  Dests dests = GetDests(count);
  // DEST points into DESTS, which stays alive until the function returns.
  cups_dest_t* dest = cupsGetDest(printer.c_str(), nullptr, count, dests.get());
  if (!dest) return std::nullopt;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return std::nullopt;
  cups_size_t size{};
  const bool known = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) != 0;
  cupsFreeDestInfo(info);
  if (!known || size.width <= 0 || size.length <= 0) return std::nullopt;
  // Hundredths of a millimetre to points.
  const auto pt = [](int v) { return v * 72.0 / 2540.0; };
  // An A4 width of 21000 becomes 21000 × 72 / 2540, about 595.3 points.
  return PrinterPage{pt(size.width), pt(size.length), pt(size.left), pt(size.top), pt(size.right), pt(size.bottom)};
}

int PrintDocument(const std::string& printer, const std::string& path, const std::string& title, std::string& error) {
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), path.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) error = cupsLastErrorString();
  return job;
}

}  // namespace zol::platform
