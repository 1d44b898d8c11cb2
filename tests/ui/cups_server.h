// Test helper: a private CUPS scheduler for the print tests, started by the
// test itself in a folder of its own (configuration, spool, logs, and a
// local socket), with one printer whose device is a file in that folder and
// whose only filter passes the job's PDF through unchanged. The process's
// CUPS clients are pointed at it (CUPS_SERVER). When the scheduler cannot
// start, Error() says why and the tests fail with it.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

namespace zol::test {

class CupsServer {
 public:
  static constexpr const char* kPrinter = "zolfile";

  CupsServer() {
    const std::string root = dir_.Path().string();
    for (const char* sub : {"spool", "tmp", "cache", "state", "out", "ppd"})
      std::filesystem::create_directories(dir_ / sub);
    std::filesystem::permissions(dir_ / "out", std::filesystem::perms::all);
    std::filesystem::permissions(dir_ / "tmp", std::filesystem::perms::all);
    dir_.Write("cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root +
                                      "/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " +
                                      root + "/error_log\nAccessLog " + root + "/access_log\nPageLog " + root +
                                      "/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n");
    dir_.Write("cupsd.conf", "Listen " + Socket() +
                                 "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    const std::string filter = dir_.Write("passthrough", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
    chmod(filter.c_str(), 0755);
    dir_.Write("printer.ppd",
               "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ZOLFILE.PPD\"\n*Manufacturer: \"Test\"\n"
               "*Product: \"(Test)\"\n*ModelName: \"File printer\"\n*ShortNickName: \"File printer\"\n"
               "*NickName: \"File printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
               "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 " +
                   filter +
                   "\"\n*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
                   "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                   "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                   "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n");
    if (!std::filesystem::exists("/usr/sbin/cupsd")) {
      error_ = "/usr/sbin/cupsd is missing (install cups-daemon: scripts/install-deps)";
      return;
    }
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/sbin/cupsd", "-f", "-c", dir_ / "cupsd.conf", "-s", dir_ / "cups-files.conf"},
        std::vector<std::string>{}, dir_ / "cupsd.out");
    for (int waited = 0; !std::filesystem::exists(Socket()); waited += 50) {
      if (daemon_->WaitExit(0) || waited > 15000) {
        error_ = "cupsd did not start: " + ReadFile(dir_ / "cupsd.out") + ReadFile(dir_ / "error_log");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const RunResult added = RunCommand("lpadmin -h " + ShellQuote(Socket()) + " -p " + kPrinter + " -E -v " +
                                       ShellQuote("file://" + Output()) + " -P " + ShellQuote(dir_ / "printer.ppd") +
                                       " && lpadmin -h " + ShellQuote(Socket()) + " -d " + kPrinter);
    if (added.exitCode != 0) {
      error_ = "lpadmin failed: " + added.err;
      return;
    }
    setenv("CUPS_SERVER", Socket().c_str(), 1);
  }

  const std::string& Error() const { return error_; }
  std::string Socket() const { return dir_ / "cups.sock"; }
  // Where the printer's pages go.
  std::string Output() const { return dir_ / "out/printed.pdf"; }
  const TempDir& Dir() const { return dir_; }

  // The document the printer wrote once its job ended, and removes it; "" when
  // nothing came within TIMEOUTMS.
  std::string TakePrinted(int timeoutMs = 20000) const {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
      const std::string bytes = ReadFile(Output());
      if (bytes.size() > 16 && bytes.find("%%EOF") != std::string::npos) {
        std::filesystem::remove(Output());
        return bytes;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }

  // The one server of the test program.
  static CupsServer& Shared() {
    static CupsServer server;
    return server;
  }

 private:
  TempDir dir_;
  std::string error_;
  std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace zol::test
