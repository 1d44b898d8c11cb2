/*
 * Opens a show from a package or from a loose project file and wraps it in a TZolShowLocator that
 * holds the file accessor and the parsed project text. Both openers return nothing when the
 * project text cannot be loaded, and both choose colour management last, once the accessor's
 * folders are set.
 */
#include "package/show_locator.h"

#include "foundation/ini_value.h"
#include "package/bounded_project_text.h"
#include "package/colour_selection.h"
#include "package/disk_path.h"
#include "package/exe_alias.h"
#include "package/packed_file_source.h"
#include "package/path_modifiers.h"

namespace zol {

TZolShowLocator::TZolShowLocator(TRef<TFileAccessor> accessor, std::string projectFileName)
    : accessor_(std::move(accessor)), projectFileName_(std::move(projectFileName)) {
  // A project text that is damaged, or larger than a show can be, is no
  // project: the show does not open.
  if (TRef<TStream> stream = accessor_->OpenStream(projectFileName_))
    project_ = LoadBoundedProjectText(*stream);
  // Without a project the version stays empty and no maps are loaded; callers check Project() to
  // see this.
  if (!project_) return;
  version_ = project_->ReadString("Main", "ZolVersion", "");
  // Only a mapped file source takes maps from the project; any other source is left as it is.
  if (auto* mapped = dynamic_cast<TMappedFileSource*>(&accessor_->Source())) mapped->LoadMaps(*project_);
}

void TZolShowLocator::Dispose() {
  settings_.reset();
  project_.reset();
  accessor_.reset();
  TRefObject::Dispose();
}

TRef<TZolShowLocator> OpenPackedShow(const std::string& path, std::string& error) {
  error.clear();
  // An exe alias is not opened as a package: the project path recorded for it is opened as a loose
  // project instead.
  if (IsExeAlias(path)) return OpenProjectShow(ExeAlias().projectPath);
  auto package = MakeRef<TZolUnpack>(path);
  // The unpacker's own error text is passed on, and it is empty when the file holds no package.
  if (!package->IsOpen()) {
    error = package->Error();
    return nullptr;
  }
  auto accessor = MakeRef<TFileAccessor>(MakeRef<TPackedFileSource>(std::move(package)));
  accessor->SetBaseFolder(FolderOf(ToDiskPath(path)));
  auto locator = MakeRef<TZolShowLocator>(std::move(accessor), "Project.zol");
  // A package without a readable Project.zol gets a fixed message instead of the unpacker's.
  if (!locator->Project()) {
    error = "Executable SlideShow Open Error";
    return nullptr;
  }
  locator->SetPacked(true);
  SelectColourManagement(*locator);
  return locator;
}

namespace {

// A project's own list of path modifiers replaces the process's list.
void InstallProjectPathModifiers(const TIniFile& project) {
  const TIniSection* section = project.Section("PathModifiers");
  if (!section) return;
  TPathModifierList list;
  // Entries run Env0/Path0/Def0 up to Count-1. A missing Count gives no entries, but that empty
  // list is still installed.
  const int count = AsInt(section->Find("Count"), 0);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    AddPathModifier(list, AsString(section->Find("Env" + n)), AsString(section->Find("Path" + n)),
                    AsBool(section->Find("Def" + n), false));
  }
  InstallPathModifiers(std::move(list));
}

}  // namespace

TRef<TZolShowLocator> OpenProjectShow(const std::string& path) {
  auto source = MakeRef<TMappedFileSource>();
  auto accessor = MakeRef<TFileAccessor>(source);
  auto locator = MakeRef<TZolShowLocator>(accessor, path);
  if (!locator->Project()) return nullptr;
  const TIniFile& project = *locator->Project();
  // The folder the show was made in, then the folder its project file is in now.
  std::string declared = project.ReadString("Main", "opt_exefn", "");
  accessor->SetBaseFolder(declared.empty() ? "" : FolderOf(declared));
  // Files are looked for in the authoring folder first and then in the project file's current
  // folder. Names under the authoring folder are cut to their relative part before that search.
  source->Lookup().folders = {accessor->BaseFolder(), FolderOf(ToDiskPath(path))};
  source->Lookup().authoringFolder = accessor->BaseFolder();
  InstallProjectPathModifiers(project);
  SelectColourManagement(*locator);
  return locator;
}

bool ReadPackageVersion(const std::string& path, std::string& version) {
  // Opening the package can throw on an unreadable trailer or directory; any such failure counts
  // as no version.
  try {
    auto package = MakeRef<TZolUnpack>(path);
    if (!package->IsOpen()) return false;
    version = package->Version();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace zol
