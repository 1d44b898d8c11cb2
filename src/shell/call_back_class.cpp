/*
 * Answers the print dialog's requests for the current slide's picture. Supply first fills in the
 * slide index and, from the project's slide section, the picture name. It then acts by mode: it
 * gives a copy of the captured frame, writes the main file's bytes to the caller's stream, or
 * gives the decoded main picture. JPEG files are copied as they are; other images are decoded and
 * written as a bitmap, and the name's extension becomes .bmp.
 */
#include "shell/call_back_class.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "dialogs/bitmap_file_writer.h"
#include "image/picture.h"
#include "package/packed_image.h"

namespace zol {
namespace {

// Returns the extension with its dot, lower-cased: "Dir.v2/Photo.JPG" gives ".jpg". A dot before
// the last slash or backslash belongs to a folder, so "dir.v2/photo" gives an empty string.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// A full-size copy of IMAGE's pixels; none when they cannot be decoded.
TRef<TPixelImage> FullSize(const TPackedImage& image) {
  TBitmapStore* store = PictureStore(image);
  if (!store) return nullptr;
  TRef<TPixelImage> pixels = store->GetBitmap(0);
  if (!pixels) return nullptr;
  auto copy = MakeRef<TPixelImage>(pixels->Width(), pixels->Height(), TPixelFormat::kARGB32);
  copy->CopyFrom(*pixels);
  return copy;
}

}  // namespace

bool TCallBackClass::Supply(TSupplyMode mode, int32_t& slideIndex, std::string& name, TStream* stream,
                            TRef<TPixelImage>* bitmap) {
  if (slideIndex_ >= 0) {
    slideIndex = slideIndex_;
    // The section is named by the 1-based slide number, so index 0 reads section "slide1".
    name = locator_ && locator_->Project()
               ? locator_->Project()->ReadString("slide" + std::to_string(slideIndex_ + 1), "picture", "")
               : std::string();
  }
  switch (mode) {
    case TSupplyMode::Frame: {
      if (!frame_ || !bitmap) return false;
      auto copy = MakeRef<TPixelImage>(frame_->Width(), frame_->Height(), TPixelFormat::kARGB32);
      copy->CopyFrom(*frame_);
      *bitmap = copy;
      return true;
    }
    case TSupplyMode::MainFile: {
      if (!stream || name.empty() || !locator_) return false;
      TRef<TStream> file = locator_->Accessor().OpenStream(name);
      if (!file) return false;
      try {
        const std::string ext = LowerExtension(name);
        if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif") {
          // Copies in 64 KiB chunks until Read returns 0, then rewinds the stream so the caller
          // reads from the start.
          std::vector<char> buffer(1 << 16);
          while (const size_t n = file->Read(buffer.data(), buffer.size())) stream->WriteBuffer(buffer.data(), n);
          stream->SetPosition(0);
          return true;
        }
        TRef<TPackedImage> image = locator_->Accessor().LoadImage(name);
        TRef<TPixelImage> pixels = image ? FullSize(*image) : nullptr;
        if (!pixels) return false;
        WriteBitmapFile(*pixels, *stream);
        const size_t dot = name.find_last_of('.');
        const size_t slash = name.find_last_of("\\/");
        // Replaces the extension, or appends one when there is none: "a/b.png" becomes "a/b.bmp"
        // and "a.d/b" becomes "a.d/b.bmp".
        name = (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot)) +
               ".bmp";
        stream->SetPosition(0);
        return true;
      } catch (const std::exception&) {
        // A stored file that cannot be read gives nothing to save.
        return false;
      }
    }
    case TSupplyMode::MainPicture: {
      if (name.empty() || !bitmap || !locator_) return false;
      // A missing or unreadable picture comes back as the placeholder.
      TRef<TPackedImage> image = locator_->Accessor().LoadImage(name);
      TRef<TPixelImage> pixels = image ? FullSize(*image) : nullptr;
      if (!pixels) return false;
      *bitmap = pixels;
      return true;
    }
  }
  return false;
}

}  // namespace zol
