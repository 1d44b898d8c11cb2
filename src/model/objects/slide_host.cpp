/*
 * Lets each slide host make pictures for generated names. A process-wide default table, guarded by
 * a mutex, maps each name prefix to a generator and is copied into each host when the host is
 * built. A host with a file accessor reads the package's ExeGUID, hands it to the font cache, and
 * registers an image provider. Loading a name with a known prefix then calls that host's generator
 * with the rest of the name. Button themes are read once per case-folded name and kept. Dispose
 * unregisters the provider before dropping the themes and the accessor.
 */
#include "model/objects/slide_host.h"

#include <mutex>

#include "foundation/case_fold.h"
#include "foundation/ini_file.h"
#include "foundation/log.h"
#include "model/kinds/button_theme.h"
#include "model/objects/host_pictures.h"
#include "text/font_cache.h"

namespace zol {
namespace {

// Indexed by TGeneratedPicture code. ParseGeneratedName tries the prefixes in this order and takes
// the first one that matches.
constexpr std::array<std::string_view, kGeneratedPictureKinds> kPrefixes = {
    "Button: ",      "Shadow: ",          "Text: ",         "Mask: ",
    "PresetedMask:", "SlideEffectBuffer", "EffectResource", "TextWithSize:",
};

struct TDefaultGenerators {
  TDefaultGenerators() {
    // The pictures every host can make without outside help.
    generators[size_t(TGeneratedPicture::SlideEffectBuffer)] = GenerateSlideEffectBuffer;
    generators[size_t(TGeneratedPicture::TextWithSize)] = GenerateSizedTextPlaceholder;
  }
  std::mutex lock;
  // A kind whose slot stays empty makes ProvidePicture return nullptr for its names.
  std::array<TPictureGenerator, kGeneratedPictureKinds> generators;
};

TDefaultGenerators& Defaults() {
  // A function-local static is built once, on first use, even when threads race to call this.
  static TDefaultGenerators defaults;
  return defaults;
}

// The ExeGUID file is a short text; anything longer is not one.
constexpr int64_t kMaxExeGuidSize = 4096;

std::string Trimmed(std::string text) {
  // A UTF-8 byte-order mark is removed before the whitespace trim. Text that is all whitespace
  // gives an empty string.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // Example: "  ab \n" has first 2 and last 3, so substr(2, 2) = "ab".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string_view GeneratedPicturePrefix(TGeneratedPicture kind) {
  return kPrefixes[size_t(kind)];
}

std::optional<TGeneratedName> ParseGeneratedName(std::string_view name) {
  for (size_t i = 0; i < kPrefixes.size(); ++i)
    if (name.starts_with(kPrefixes[i]))
      return TGeneratedName{TGeneratedPicture(i), name.substr(kPrefixes[i].size())};
  return std::nullopt;
}

// Returns the generator it replaces. Hosts built before the call keep the table they copied.
TPictureGenerator SetDefaultPictureGenerator(TGeneratedPicture kind, TPictureGenerator generator) {
  TDefaultGenerators& defaults = Defaults();
  std::lock_guard guard(defaults.lock);
  return std::exchange(defaults.generators[size_t(kind)], std::move(generator));
}

TZolSlideHost::TZolSlideHost(TRef<TFileAccessor> accessor) : accessor_(std::move(accessor)) {
  {
    TDefaultGenerators& defaults = Defaults();
    std::lock_guard guard(defaults.lock);
    // The table is copied under the lock, so later changes to the defaults do not reach this host,
    // and SetPictureGenerator changes only this copy.
    generators_ = defaults.generators;
  }
  // Without an accessor there is no ExeGUID and no provider, and LoadPicture returns nullptr.
  if (!accessor_) return;
  ReadExeGuid();
  // The glyph caches read from another show's package are not this show's.
  TFontCache::Instance().SetShowId(exeGuid_);
  // The accessor's source asks its providers before decoding a file, so
  // generated names reach the host wherever a picture is loaded by name.
  provider_ = accessor_->Source().RegisterImageProvider(
      [this](TFileSource&, std::string_view name) { return ProvidePicture(name); });
}

void TZolSlideHost::ReadExeGuid() {
  TRef<TStream> stream = accessor_->OpenStream("ExeGUID");
  if (!stream) return;
  try {
    const int64_t size = stream->GetSize();
    // A size of zero or less, or over 4096, leaves exeGuid_ empty.
    if (size <= 0 || size > kMaxExeGuidSize) return;
    std::string text(size_t(size), '\0');
    // The text is shrunk to the count Read returns, in case fewer bytes arrive than the size
    // promised.
    text.resize(stream->Read(text.data(), text.size()));
    exeGuid_ = Trimmed(std::move(text));
  } catch (const std::exception& e) {
    LogText(std::string("ExeGUID unreadable: ") + e.what());
  }
}

TRef<TPackedImage> TZolSlideHost::LoadPicture(std::string_view name) {
  return accessor_ ? accessor_->LoadImage(name) : nullptr;
}

TRef<TButtonTheme> TZolSlideHost::ButtonTheme(std::string_view theme) {
  // Themes are cached under the case-folded name, so names that differ only in letter case share
  // one entry.
  const std::string key = FoldCaseText(theme);
  {
    std::lock_guard guard(themesLock_);
    for (const auto& [name, known] : themes_)
      if (name == key) return known;
  }
  // Read outside the lock: two threads asking at once both read, the first
  // to finish is kept.
  TRef<TButtonTheme> read;
  if (TRef<TStream> stream = accessor_ && !theme.empty()
                                 ? accessor_->OpenStream(ButtonThemePath(buttonFolder_, theme))
                                 : nullptr) {
    try {
      auto description = MakeRef<TIniFile>();
      if (description->Load(*stream)) read = MakeRef<TButtonTheme>(std::string(theme), *description);
    } catch (const std::exception& e) {
      LogText("Button theme \"" + std::string(theme) + "\" unreadable: " + e.what());
    }
  }
  // The cache is checked again under the lock. If another thread stored this name meanwhile, its
  // theme is returned and this read is discarded. A failed read is cached as an empty reference,
  // so it is not retried.
  std::lock_guard guard(themesLock_);
  for (const auto& [name, known] : themes_)
    if (name == key) return known;
  themes_.emplace_back(key, read);
  return read;
}

void TZolSlideHost::SetPictureGenerator(TGeneratedPicture kind, TPictureGenerator generator) {
  generators_[size_t(kind)] = std::move(generator);
}

TRef<TImageStore> TZolSlideHost::ProvidePicture(std::string_view name) {
  const std::optional<TGeneratedName> generated = ParseGeneratedName(name);
  if (!generated) return nullptr;
  const TPictureGenerator& generator = generators_[size_t(generated->kind)];
  if (!generator) return nullptr;
  try {
    // The generator receives only the text after the prefix.
    return generator(*this, generated->rest);
  } catch (const std::exception& e) {
    // The loader then shows its placeholder instead of failing the slide.
    LogText("Generated picture failed: " + std::string(name) + ": " + e.what());
    return nullptr;
  }
}

void TZolSlideHost::Dispose() {
  provider_ = nullptr;  // unregisters before anything it uses goes
  {
    std::lock_guard guard(themesLock_);
    themes_.clear();
  }
  // The accessor goes only after the provider registered on its source has been released.
  accessor_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
