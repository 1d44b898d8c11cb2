/*
 * Fills the process registry once with the picture loaders and routes the package's image decoding
 * through it. DecodePictureStream then opens a stream through the registry, wraps the store in
 * TOrientedStore when the file source asks for a transform, and ties decode progress to LoadYield.
 */
#include "image/image_loaders.h"

#include <mutex>

#include "image/bitmap_file_store.h"
#include "image/gif_atlas_store.h"
#include "image/gif_store.h"
#include "image/image_loader_registry.h"
#include "image/jpeg_store.h"
#include "image/kvgfx_store.h"
#include "image/oriented_store.h"
#include "image/png_store.h"
#include "package/file_source.h"
#include "package/image_decoding.h"
#include "package/load_yield.h"

namespace zol {

void InstallImageLoaders() {
  static std::once_flag once;
  // call_once keeps repeated installs from registering every loader twice.
  std::call_once(once, [] {
    TImageLoaderRegistry& registry = TImageLoaderRegistry::Process();
    // Registration order is trial order, so a ".bmp" or ".png" goes to TKvgfxStore first, and
    // ".gif|framesatlas" tries it before TGifAtlasStore.
    registry.Register(TKvgfxStore::Open, {".kvgfx", ".bmp", ".dib", ".png", ".gif|framesatlas"});
    registry.Register(TBitmapFileStore::Open, {".bmp", ".dib"});
    registry.Register(TJpegStore::Open, {".jpg", ".jpeg", ".jpe", ".jfif"});
    // A picture shows a GIF's first frame.
    registry.Register(TGifStore::Open, {".gif", ".gif_first_frame"});
    // Animated images ask for every frame packed into one sheet.
    registry.Register(TGifAtlasStore::Open, {".gif|framesatlas"});
    // libpng is part of the program, so PNG is always available.
    registry.Register(TPngStore::Open, {".png"});
    SetImageDecoder(
        [](TRef<TStream> stream, std::string_view name, TFileSource& source) -> TRef<TImageStore> {
          return DecodePictureStream(std::move(stream), name, source);
        });
  });
}

TRef<TBitmapStore> DecodePictureStream(TRef<TStream> stream, std::string_view name, TFileSource& source) {
  if (!stream) return nullptr;
  TRef<TBitmapStore> store = TImageLoaderRegistry::Process().Open(*stream, name);
  if (!store) return nullptr;
  int width = store->Width(), height = store->Height();
  // The source is given the store's own width and height; with no transform, the store is returned
  // unwrapped.
  if (auto transform = source.ImageTransform(name, width, height))
    store = MakeRef<TOrientedStore>(std::move(store), *transform);
  store->SetProgress([](double) { return LoadYield(); });
  return store;
}

}  // namespace zol
