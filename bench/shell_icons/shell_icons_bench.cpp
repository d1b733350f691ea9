// Times SHGetFileInfo over a 36-entry list like a launcher's: programs with and without an
// installed application, desktop entries, documents of several types, folders and a missing
// file. Cold runs each start a new process of this program (--once); warm runs repeat the list
// in one process. "After a desktop change" is a cold run whose environment stamp differs from
// every earlier one (a $PATH of its own), so that the kept answers do not apply and every icon is
// resolved again, with the scaled images and the MIME database as they were. The baseline is
// stat() of the same 36 paths, measured in the same run.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/layer_state.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shell.h"

namespace {

using Clock = std::chrono::steady_clock;

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Documents are made in a scratch folder, once, so that a new process meets the files a
// launcher meets on its next start; everything else is what the machine has installed.
std::vector<std::string> MixedList(const std::string& scratch) {
  std::filesystem::create_directories(scratch);
  const char* documents[] = {"notes.txt", "report.pdf",  "page.html",  "photo.png",
                             "song.mp3",  "archive.zip", "script.py",  "table.csv",
                             "data.json", "movie.mp4",   "letter.odt", "readme.md"};
  std::vector<std::string> list;
  for (const char* name : documents) {
    const std::string path = scratch + "/" + name;
    if (!std::filesystem::exists(path)) {
      std::ofstream(path) << "content\n";
    }
    list.push_back(path);
  }
  const char* installed[] = {"/usr/bin/xterm",
                             "/usr/bin/python3",
                             "/usr/bin/vim",
                             "/usr/bin/ls",
                             "/usr/bin/openbox",
                             "/usr/bin/cat",
                             "/usr/bin/env",
                             "/usr/bin/uxterm",
                             "/usr/share/applications/vim.desktop",
                             "/usr/share/applications/debian-xterm.desktop",
                             "/usr/share/applications/python3.11.desktop",
                             "/usr/share/applications/openbox.desktop",
                             "/etc/passwd",
                             "/etc/hostname",
                             "/tmp",
                             "/usr",
                             "/etc",
                             "/usr/share/pixmaps/debian-logo.png",
                             "/usr/bin/missing-program-xyz",
                             "/usr/bin/sh",
                             "/usr/bin/grep",
                             "/etc/fstab",
                             "/usr/share/applications",
                             "/home"};
  list.insert(list.end(), std::begin(installed), std::end(installed));
  list.resize(36);
  return list;
}

double ListIconsMs(const std::vector<std::u16string>& list, int* icons) {
  const auto start = Clock::now();
  *icons = 0;
  for (const std::u16string& path : list) {
    SHFILEINFO info{};
    if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_ICON) != 0) {
      ++*icons;
      DestroyIcon(info.hIcon);
    }
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double StatListMs(const std::vector<std::string>& list) {
  const auto start = Clock::now();
  for (const std::string& path : list) {
    struct stat info {};
    stat(path.c_str(), &info);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<std::u16string> WideList(const std::vector<std::string>& list) {
  std::vector<std::u16string> wide;
  for (const std::string& path : list) {
    wide.push_back(Wide(path));
  }
  return wide;
}

// One cold sample: prints the milliseconds of the first list in this process.
int RunOnce(const std::string& scratch) {
  const auto list = WideList(MixedList(scratch));
  int icons = 0;
  const double ms = ListIconsMs(list, &icons);
  std::printf("%.4f %d\n", ms, icons);
  return 0;
}

enum class Start { kFirst, kCold, kDesktopChanged };

// kFirst: the sample gets a fresh cache folder, as on the very first run.
double ColdSample(const char* self, const std::string& scratch, Start start, int* icons) {
  static int run = 0;
  const std::string cache = scratch + "-cache-" + std::to_string(run++);
  std::string prefix;
  if (start == Start::kFirst) {
    prefix = "XDG_CACHE_HOME='" + cache + "' ";
  } else if (start == Start::kDesktopChanged) {
    const char* path = std::getenv("PATH");
    prefix = "PATH='" + std::string(path != nullptr ? path : "/usr/bin:/bin") + ":" + cache + "' ";
  }
  const std::string command = prefix + "'" + self + "' --once '" + scratch + "'";
  FILE* pipe = popen(command.c_str(), "r");
  double ms = -1;
  if (pipe != nullptr) {
    if (std::fscanf(pipe, "%lf %d", &ms, icons) != 2) {
      ms = -1;
    }
    pclose(pipe);
  }
  std::filesystem::remove_all(cache);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--once") {
    return RunOnce(argv[2]);
  }
  const std::string scratch = "/tmp/tapcel-bench-shell-" + std::to_string(getpid());
  const std::vector<std::string> list = MixedList(scratch);
  const auto wide = WideList(list);

  std::vector<double> first, cold, changed, reset, warm, baseline;
  int icons = 0;
  for (int i = 0; i < 15; ++i) {
    first.push_back(ColdSample(argv[0], scratch, Start::kFirst, &icons));
    cold.push_back(ColdSample(argv[0], scratch, Start::kCold, &icons));
    changed.push_back(ColdSample(argv[0], scratch, Start::kDesktopChanged, &icons));
  }
  ListIconsMs(wide, &icons);  // fills this process's caches
  for (int i = 0; i < 50; ++i) {
    warm.push_back(ListIconsMs(wide, &icons));
    baseline.push_back(StatListMs(list));
  }
  for (int i = 0; i < 15; ++i) {
    tapcel::Layer().Reset();  // the shell's caches dropped; GIO's MIME data stays loaded
    reset.push_back(ListIconsMs(wide, &icons));
  }
  std::filesystem::remove_all(scratch);
  const double base = Median(baseline);
  std::printf("shell icons, %zu entries, %d with an icon (medians)\n", list.size(), icons);
  std::printf("  first run, no cache:   %8.3f ms  (%.0fx the stat baseline)\n", Median(first),
              Median(first) / base);
  std::printf("  cold, new process:     %8.3f ms  (%.0fx)\n", Median(cold), Median(cold) / base);
  std::printf("  after a desktop change:%8.3f ms  (%.0fx)\n", Median(changed),
              Median(changed) / base);
  std::printf("  after a layer reset:   %8.3f ms  (%.0fx)\n", Median(reset), Median(reset) / base);
  std::printf("  warm:                  %8.3f ms  (%.1fx)\n", Median(warm), Median(warm) / base);
  std::printf("  baseline, stat only:   %8.3f ms\n", base);
  return 0;
}
