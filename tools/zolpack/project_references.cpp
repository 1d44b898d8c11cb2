#include "zolpack/project_references.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "foundation/case_fold.h"
#include "foundation/ini_file.h"
#include "model/kinds/button_theme.h"
#include "model/show/file_references.h"
#include "package/disk_path.h"
#include "package/mapped_file_source.h"
#include "package/path_modifiers.h"
#include "package/real_file_source.h"
#include "package/show_locator.h"

namespace zol::pack {
namespace {

namespace fs = std::filesystem;

// The player follows a file map this many steps; a longer chain (or a loop)
// is a missing file.
constexpr int kMaxMappingSteps = 8;
constexpr std::string_view kProjectEntry = "Project.zol";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool Inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

class TProjectFileFinder {
 public:
  explicit TProjectFileFinder(const std::string& projectPath) {
    std::error_code ec;
    projectFile_ = fs::canonical(fs::absolute(projectPath), ec);
    if (ec) throw std::runtime_error("cannot read project " + Quoted(projectPath) + ": " + ec.message());
    projectFolder_ = projectFile_.parent_path();
  }

  TProjectFiles Run() {
    locator_ = OpenProjectShow(projectFile_.string());
    if (!locator_) throw std::runtime_error("cannot read project " + Quoted(projectFile_.string()));
    source_ = dynamic_cast<TMappedFileSource*>(&locator_->Accessor().Source());
    if (!source_) throw std::runtime_error("project show without its file map");
    result_.version = locator_->Version();
    TrustedFolders();
    packed_.insert(FoldCaseText(kProjectEntry));

    const TIniFile& project = *locator_->Project();
    for (const TFileReference& reference : FindFileReferences(project, TFileKeyHome::Project)) {
      if (reference.fromDisk) {
        result_.leftOnDisk.push_back(Quoted(reference.name) + " (" + reference.where + ")");
      } else if (reference.key->naming == TFileNaming::ButtonTheme) {
        AddTheme(project.ReadString("Main", "PathToButtons", ""), reference);
      } else if (reference.key->naming == TFileNaming::NavSkin) {
        if (auto path = Pack(reference.name, reference.where))
          AddDescriptionFiles(*path, TFileKeyHome::SkinDescription, reference.name);
      } else {
        Pack(reference.name, reference.where);
      }
    }
    AddCompanions();
    return std::move(result_);
  }

 private:
  enum class TLookup { Found, Missing, Outside };

  // Where a show's files may come from: its own folder, and the folders the
  // player's themes and effects are installed in. A name that leads anywhere
  // else (an absolute path, "..", a link, a folder the project declares for
  // itself) would put a file of this machine into a package made for others.
  void TrustedFolders() {
    trusted_ = {projectFolder_};
    for (const TPathModifier& modifier : StartupPathModifiers()) {
      std::error_code ec;
      fs::path target = fs::weakly_canonical(ToDiskPath(modifier.target), ec);
      if (!ec && target.is_absolute()) trusted_.push_back(std::move(target));
    }
  }

  // NAME followed through the file map and any part reference, as the
  // player's project source opens it, then looked up from the project folder.
  TLookup Locate(std::string_view name, std::string& storedName, fs::path& path) const {
    std::string current(name);
    for (int step = 0;; ++step) {
      if (step > kMaxMappingSteps) return TLookup::Missing;
      if (const std::string* target = source_->MappedTarget(current)) {
        current = *target;
      } else if (current.find('|') != std::string::npos) {
        current = std::string(StripPartSuffix(current));
      } else {
        break;
      }
    }
    const std::optional<std::string> found = source_->Lookup().Resolve(current);
    if (!found) return TLookup::Missing;
    std::error_code ec;
    path = fs::canonical(fs::absolute(*found), ec);
    if (ec) return TLookup::Missing;
    storedName = std::move(current);
    for (const fs::path& folder : trusted_)
      if (Inside(path, folder)) return TLookup::Found;
    return TLookup::Outside;
  }

  // Adds the file NAME leads to; its path when it is (or was already) packed.
  std::optional<fs::path> Pack(std::string_view name, const std::string& where) {
    std::string storedName;
    fs::path path;
    switch (Locate(name, storedName, path)) {
      case TLookup::Missing:
        Problem(name, Quoted(name) + " not found (" + where + ")");
        return std::nullopt;
      case TLookup::Outside:
        Problem(name, Quoted(name) + " lies outside the show's folder, not packed: " + path.string() + " (" +
                          where + ")");
        return std::nullopt;
      case TLookup::Found:
        break;
    }
    const std::string key = FoldCaseText(storedName);
    if (key == FoldCaseText(kProjectEntry)) {
      Problem(name,
              Quoted(name) + " would take the place of the packed project text, not packed (" + where + ")");
      return std::nullopt;
    }
    if (packed_.insert(key).second) result_.files.push_back({storedName, path.string(), where});
    return path;
  }

  void Problem(std::string_view name, std::string message) {
    if (reported_.insert(FoldCaseText(name)).second) result_.problems.push_back(std::move(message));
  }

  // A button's theme: the named one, else the fallback, as the player picks it.
  void AddTheme(const std::string& buttonFolder, const TFileReference& reference) {
    std::vector<std::string> themes;
    if (!reference.name.empty()) themes.push_back(reference.name);
    if (!reference.key->fallback.empty() && !EqualNoCase(reference.name, reference.key->fallback))
      themes.emplace_back(reference.key->fallback);
    std::vector<std::string> tried;
    for (const std::string& theme : themes) {
      const std::string description = ButtonThemePath(buttonFolder, theme);
      const std::string key = FoldCaseText(description);
      if (auto known = themeFound_.find(key); known != themeFound_.end()) {
        if (known->second) return;
        tried.push_back(Quoted(description));
        continue;
      }
      std::string storedName;
      fs::path path;
      if (Locate(description, storedName, path) == TLookup::Missing) {
        themeFound_[key] = false;
        tried.push_back(Quoted(description));
        continue;
      }
      themeFound_[key] = true;
      if (auto packed = Pack(description, reference.where))
        AddDescriptionFiles(*packed, TFileKeyHome::ThemeDescription, description);
      return;
    }
    std::string list;
    for (const std::string& name : tried) list += (list.empty() ? "" : " or ") + name;
    if (!tried.empty())
      Problem(tried.front(), "button theme " + Quoted(reference.name) + " not found: no " + list + " (" +
                                 reference.where + ")");
  }

  // The files a theme or skin description names, relative to its folder.
  void AddDescriptionFiles(const fs::path& path, TFileKeyHome home, const std::string& descriptionName) {
    auto description = MakeRef<TIniFile>();
    if (!description->LoadFile(path.string())) {
      Problem(descriptionName, Quoted(descriptionName) + " cannot be read as a description");
      return;
    }
    const std::string folder = FolderOf(descriptionName);
    for (const TFileReference& reference : FindFileReferences(*description, home)) {
      const std::string where = Quoted(descriptionName) + " " + reference.where;
      if (reference.fromDisk)
        result_.leftOnDisk.push_back(Quoted(folder + reference.name) + " (" + where + ")");
      else
        Pack(folder + reference.name, where);
    }
  }

  // Stored layouts, glyph caches, colour tables and the show identity lying
  // beside the project: the player reads them by name when it has them.
  void AddCompanions() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(projectFolder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      const std::string name = it->path().filename().string();
      if (it->is_regular_file(kind) && IsCompanionFile(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) Pack(name, "beside the project");
  }

  fs::path projectFile_, projectFolder_;
  std::vector<fs::path> trusted_;
  TRef<TZolShowLocator> locator_;
  TMappedFileSource* source_ = nullptr;
  TProjectFiles result_;
  std::set<std::string> packed_;            // folded stored names
  std::set<std::string> reported_;          // folded names already reported
  std::map<std::string, bool> themeFound_;  // folded theme descriptions looked up: found?
};

}  // namespace

TProjectFiles FindProjectFiles(const std::string& projectPath) {
  return TProjectFileFinder(projectPath).Run();
}

}  // namespace zol::pack
