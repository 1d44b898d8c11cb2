/*
 * Builds a complete PDF in memory. It holds the picture as an uncompressed RGB image object, a
 * content stream that scales and places that image, and the catalog, pages, page and info objects.
 * These are followed by the cross-reference table, whose entries are the byte offsets recorded
 * while writing.
 */
#include "dialogs/pdf_page.h"

#include <cstdio>
#include <vector>

namespace zol {
namespace {

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

// A PDF text string: printable ASCII kept, everything else escaped.
std::string PdfString(const std::string& text) {
  std::string out = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char buffer[8];
      // Any other byte is written as three-digit octal, e.g. 0xE9 becomes \351.
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + ")";
}

}  // namespace

std::string OnePagePdf(const TPixelImage& picture, const TPdfPicturePage& page) {
  const int w = picture.Width(), h = picture.Height();
  std::string pixels;
  pixels.reserve(size_t(w) * size_t(h) * 3);
  std::vector<uint32_t> row(size_t(w > 0 ? w : 0));
  for (int y = 0; y < h; ++y) {
    picture.ReadRow(y, 0, w, row.data());
    for (uint32_t p : row) {
      // Alpha is dropped, and rows go from top to bottom, which is the order the image format
      // expects.
      pixels += char(p >> 16);
      pixels += char(p >> 8);
      pixels += char(p);
    }
  }
  // PDF's y axis runs upwards from the page's bottom.
  const std::string content = "q " + Number(page.width) + " 0 0 " + Number(page.height) + " " + Number(page.left) +
                              " " + Number(page.pageHeight - page.top - page.height) + " cm /Im0 Do Q\n";
  // The content maps the image's unit square to WIDTH x HEIGHT points at LEFT and its bottom edge;
  // e.g. page height 842, top 36 and height 500 give a bottom of 306.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.pageWidth) + " " + Number(page.pageHeight) +
          "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " + std::to_string(pixels.size()) + " >>\nstream\n" +
          pixels + "\nendstream",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Title " + PdfString(page.title) + " /Producer (ZolViewer) >>",
  };
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  // Object numbers are the vector positions plus one, so the references 2 0 R, 4 0 R and the
  // others depend on this order.
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  // Entry 0 is the head of the free list; each offset is written as a ten-digit zero-padded
  // number, and startxref points back at this table.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace zol
