/*
 * Carries out the -picture command: it reads the options, opens the requested show, decodes one
 * stored image of its package at the asked level and writes it as a PNG. RenderStoredPicture does
 * the decoding and falls back to a painted load-error placeholder when the pixels do not decode.
 * The exit code is 0 on success, 1 for bad options, a missing picture or a failed write, and 2
 * when the show does not open.
 */
#include "shell/picture_command.h"

#include <cstdio>
#include <exception>
#include <string>

#include "foundation/command_line.h"
#include "image/bitmap_store.h"
#include "image/color_management.h"
#include "image/image_loaders.h"
#include "image/picture.h"
#include "image/png_writer.h"
#include "package/colour_selection.h"
#include "package/file_accessor.h"
#include "package/image_decoding.h"
#include "platform/display_profile.h"
#include "shell/message_output.h"
#include "shell/show_opener.h"

namespace zol {
namespace {

// Gives null when the painted placeholder is not a bitmap store.
TRef<TPixelImage> PlaceholderPicture(std::string_view name, bool loadFailed, int level) {
  TRef<TImageStore> placeholder = PaintPlaceholder(name, loadFailed, false);
  auto* store = dynamic_cast<TBitmapStore*>(placeholder.get());
  return store ? store->GetBitmap(level) : nullptr;
}

}  // namespace

TRef<TPixelImage> RenderStoredPicture(TFileAccessor& accessor, std::string_view name, int level) {
  // The image loaders are installed before the accessor loads anything.
  InstallImageLoaders();
  TRef<TPackedImage> image = accessor.LoadImage(name);
  if (!image) return nullptr;
  TBitmapStore* store = PictureStore(*image);
  if (!store) return nullptr;
  if (TRef<TPixelImage> bitmap = DecodeForDisplay(*store, level, &accessor.Source())) return bitmap;
  // The header was fine but the pixels are not: shown as a load error.
  return PlaceholderPicture(name, true, level);
}

int RunPictureCommand(TCommandLine& commandLine) {
  const auto name = commandLine.OptionValue("picture");
  const auto out = commandLine.OptionValue("o");
  if (!name || !out) {
    PrintMessage("usage: zolviewer SHOW -picture NAME -o OUT.png [-level 0..3]");
    return 1;
  }
  int level = 0;
  if (auto text = commandLine.OptionValue("level")) {
    // The -1 passed to AsInt lies outside 0..kMaxLevel, so the range check below rejects it.
    level = TCommandItem(*text).AsInt(-1);
    if (level < 0 || level > TBitmapStore::kMaxLevel) {
      PrintMessage("-level must be 0, 1, 2 or 3");
      return 1;
    }
  }
  std::string message;
  TRef<TZolShowLocator> locator;
  try {
    locator = OpenRequestedShow(ShowRequestAfterOptions(commandLine, {"picture", "o", "level"}), message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!locator) {
    PrintMessage(message);
    return 2;
  }
  // Under the display colour profile, the primary display's ICC profile is handed to colour
  // management before any decoding.
  if (CurrentColourSelection().profile == TColourSelection::Profile::Display)
    TColorManagement::Process().SetSystemDisplayProfile(platform::PrimaryDisplayIccProfile());
  TRef<TPixelImage> picture = RenderStoredPicture(locator->Accessor(), *name, level);
  if (!picture) {
    // Opening the stream tells a name that does not exist from one whose image failed, and that
    // choice picks the message.
    const bool found = bool(locator->Accessor().OpenStream(*name));
    PrintMessage(std::string(PlaceholderMessage(found, false)) + " " + *name);
    return 1;
  }
  std::string error;
  if (!WritePngFile(*picture, *out, error)) {
    PrintMessage(error);
    return 1;
  }
  return 0;
}

}  // namespace zol
