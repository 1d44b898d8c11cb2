/*
 * Implements the build command. It reads the command line, finds the files the project names, and
 * writes the package after an optional host program. It then gives the output the host's
 * permission bits. Any exception along the way becomes a message and exit code 1 through Fail.
 */
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "foundation/file_stream.h"
#include "foundation/ref.h"
#include "package/package_writer.h"
#include "zolpack/commands.h"
#include "zolpack/project_references.h"

namespace zol::pack {
namespace {

// The buffer is sized from the stream's size, and that many bytes are read into it.
std::string ReadWholeFile(const std::string& path) {
  auto in = MakeRef<TFileStream>(path, TFileStream::Mode::Read);
  std::string bytes(size_t(in->GetSize()), '\0');
  in->ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

int Fail(const std::string& message) {
  fprintf(stderr, "zolpack: %s\n", message.c_str());
  return 1;
}

int Build(const std::vector<std::string>& args) {
  std::string project, out, host;
  bool strict = false;
  TPackageOptions options;
  // The first bare argument becomes the project. A second bare argument, or "-o" or "--exe" with
  // nothing after it, ends in the unknown-argument error.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == "--exe" && i + 1 < args.size()) {
      host = args[++i];
    } else if (a == "--compress") {
      options.compress = true;
    } else if (a == "--cipher") {
      options.cipher = true;
    } else if (a == "--allow-modify") {
      options.allowModify = true;
    } else if (a == "--strict") {
      strict = true;
    } else if (project.empty() && !a.empty() && a[0] != '-') {
      project = a;
    } else {
      return Fail("unknown argument \"" + a + "\"");
    }
  }
  if (project.empty() || out.empty()) return Fail("build needs PROJECT.zol and -o OUT");

  try {
    // The show's files are looked up from the project's folder; the paths of
    // this command line stay where they were given.
    out = std::filesystem::absolute(out).string();
    // The host path is also resolved against the current folder before any lookups.
    if (!host.empty()) host = std::filesystem::absolute(host).string();
    const TProjectFiles found = FindProjectFiles(project);
    for (const std::string& problem : found.problems)
      fprintf(stderr, "zolpack: warning: %s\n", problem.c_str());
    // Under --strict, every warning is printed first, then nothing is written, so no output file
    // is created.
    if (strict && !found.problems.empty())
      return Fail(std::to_string(found.problems.size()) +
                  " named files not packed; no package written (--strict)");
    options.version = found.version;

    TPackageWriter writer(options);
    // The project text is stored under the fixed name "Project.zol", whatever the file on disk is
    // called.
    writer.Add("Project.zol", ReadWholeFile(project));
    printf("packed \"Project.zol\" from %s\n", std::filesystem::absolute(project).lexically_normal().c_str());
    for (const TPackedFile& file : found.files) {
      writer.Add(file.name, ReadWholeFile(file.path));
      printf("packed \"%s\" from %s\n", file.name.c_str(), file.path.c_str());
    }
    for (const std::string& name : found.leftOnDisk)
      printf("left on disk %s: the show reads it beside the package\n", name.c_str());

    std::string hostBytes = host.empty() ? "" : ReadWholeFile(host);
    auto output = MakeRef<TFileStream>(out, TFileStream::Mode::Create);
    output->WriteBuffer(hostBytes.data(), hostBytes.size());
    // Host bytes go first, and the package is told their size as its starting offset, so it lies
    // right after the host program.
    writer.Write(*output, int64_t(hostBytes.size()));
    // Closing the stream before chmod means the permission change applies to the complete file.
    output.reset();
    if (!host.empty()) {
      struct stat st {};
      // Only the permission bits are copied, so an executable host yields an executable output. If
      // stat fails, the output keeps its default mode.
      if (stat(host.c_str(), &st) == 0) chmod(out.c_str(), st.st_mode & 07777);
    }
    // The count adds one for the project text, which is packed apart from found.files.
    printf("packed %zu files into %s\n", found.files.size() + 1, out.c_str());
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace zol::pack
