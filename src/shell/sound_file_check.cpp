#include "shell/sound_file_check.h"

#include <exception>
#include <set>

#include "audio/composite_params.h"
#include "audio/converter_factory.h"
#include "audio/media_probe.h"
#include "audio/stream_wrapper.h"

namespace zol {
namespace {

constexpr std::string_view kFromDisk = "LoadFromDisk:";
// A name is quoted this far: a file name, not a page of text.
constexpr size_t kNameShown = 200;

// The files NAME plays: the items of a composite description, or NAME itself.
std::vector<std::string> FilesOf(const std::string& name) {
  if (!TCompositeParams::IsDescription(name)) return {name};
  TCompositeParams composite;
  composite.Read(name);
  std::vector<std::string> files;
  for (int i = 0; i < composite.ItemCount(); ++i) files.push_back(composite.Item(i).fileName);
  return files;
}

// Empty when NAME opens, probes and gets a decoder, the way the mixer opens
// a composite item; otherwise what is wrong with it.
std::string ProblemOf(const std::string& name, const TOpenStreamCallback& open) {
  // The mixer does not follow a description inside a description.
  if (TCompositeParams::IsDescription(name)) return "is a composite description inside another: not played";
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  const TFreeStreamCallback free = [](TRef<TStream>) {};
  try {
    TRef<TStream> stream = wrapper.Open(name, open);
    if (!stream) return "not found";
    const TMediaInfo info = ProbeMedia(stream, name);
    if (info.type == TMediaType::None) return "cannot be decoded: no decoder reads it";
    if (info.embeddedMpeg) {
      wrapper.Free(std::move(stream), free);
      stream = OpenSourceStream(name, open, info);
      if (!stream) return "cannot be read";
    }
    std::unique_ptr<TWavConverter> converter = CreateConverter(stream, name, info);
    if (!converter || !converter->Open(info)) return "cannot be decoded";
  } catch (const std::exception& e) {
    return std::string("cannot be read: ") + e.what();
  }
  return {};
}

}  // namespace

std::vector<std::string> FindUnplayableSoundFiles(const TZolMusicSource& music, TFileAccessor& files) {
  std::vector<std::string> problems;
  if (!music.Enabled()) return problems;
  // Files are found as the music loader finds them.
  const TOpenStreamCallback open = [&files](std::string_view name) -> TRef<TStream> {
    if (name.starts_with(kFromDisk)) return files.OpenDiskFile(name.substr(kFromDisk.size()));
    return files.OpenStream(name);
  };
  std::vector<std::pair<std::string, std::string>> named;  // file, whose
  for (const TMusicItemInfo& item : music.PlayList().Items())
    for (std::string& file : FilesOf(item.fileName)) named.emplace_back(std::move(file), "the show's music");
  for (int i = 0; i < music.SlideCount(); ++i)
    for (std::string& file : FilesOf(music.Slide(i).sound))
      named.emplace_back(std::move(file), "the sound of slide " + std::to_string(i + 1));
  std::set<std::string> seen;
  for (const auto& [file, whose] : named) {
    if (file.empty() || !seen.insert(file).second) continue;
    const std::string problem = ProblemOf(file, open);
    if (!problem.empty())
      problems.push_back("\"" + file.substr(0, kNameShown) + "\" (" + whose + ") " + problem +
                         "; it stays silent");
  }
  return problems;
}

}  // namespace zol
