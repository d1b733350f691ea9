// Throughput of reading the program list file, against a plain read() of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {

// One generated input file. The path is kept twice because open() takes the narrow form while
// ReadProgramListFrom and _wfopen take the UTF-16 one; bytes is the size on disk, from which the
// throughput is worked out.
struct BenchFile {
  std::string path;
  std::u16string widePath;
  std::size_t bytes = 0;
};

std::filesystem::path BenchFolder() {
  // Made once, at the first call, so all the input files share one folder and main can remove it
  // whole.
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapcel-bench-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern itself, so the string must be writable. If it fails,
    // the files go straight into /tmp, a value main tests for before it deletes anything.
    return std::filesystem::path(::mkdtemp(pattern.data()) ? pattern : "/tmp");
  }();
  return folder;
}

BenchFile MakeFile(const std::string& name, const std::string& text) {
  BenchFile file;
  file.path = (BenchFolder() / name).string();
  // The temporary stream closes at the end of this statement, so the text is written out before a
  // benchmark opens the file.
  std::ofstream(file.path, std::ios::binary) << text;
  file.widePath = tapcel::crt::Utf16FromUtf8(file.path);
  file.bytes = text.size();
  return file;
}

// 10,000 entries as the settings editor writes them; every other name is Japanese.
const BenchFile& ManyEntries() {
  // Built while the benchmark's arguments are evaluated, before its timed loop starts, and reused
  // by later calls.
  static const BenchFile file = [] {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
      std::string n = std::to_string(i);
      text += "[prog]\nname=" + (i % 2 ? "メモ帳 " + n : "Notes " + n) +
              "\npath=/usr/local/share/applications/program-" + n +
              ".desktop\nparam=--open /home/user/Documents/file" + n + ".txt\n";
    }
    return MakeFile("many.ini", text);
  }();
  return file;
}

// 200 lines of 20,000 bytes each: read in 199-unit pieces, almost all of them ignored.
const BenchFile& LongLines(bool japanese) {
  static const BenchFile ascii = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) {
      // 5 bytes of "name=", 19,994 of x and the newline make 20,000.
      text += "name=" + std::string(19994, 'x') + "\n";
    }
    return MakeFile("long_ascii.ini", text);
  }();
  // The first call builds both files, whichever one it asks for.
  static const BenchFile kana = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) {
      text += "name=";
      // Each kana takes 3 bytes in UTF-8, so a line has 5 + 6,665 * 3 + 1 = 20,001 bytes but only
      // 6,671 UTF-16 units.
      for (int k = 0; k < 6665; ++k) {
        text += "あ";
      }
      text += "\n";
    }
    return MakeFile("long_kana.ini", text);
  }();
  return japanese ? kana : ascii;
}

void ReadWhole(benchmark::State& state, const BenchFile& file) {
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    int fd = ::open(file.path.c_str(), O_RDONLY);
    std::size_t total = 0;
    while (ssize_t got = ::read(fd, buffer.data(), buffer.size())) {
      // An error gives -1, which is nonzero and would keep the loop going; only end of file, 0,
      // stops it by the condition.
      if (got < 0) {
        break;
      }
      total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}

void ReadList(benchmark::State& state, const BenchFile& file, int limit) {
  for (auto _ : state) {
    // The vector dies at the end of each pass, so freeing the entries is timed along with reading
    // them.
    std::vector<ProgramEntry> entries = ReadProgramListFrom(file.widePath.c_str(), limit);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}

// The stream alone: every line through fgetws, no entries made.
void ReadLines(benchmark::State& state, const BenchFile& file) {
  char16_t line[kLineBound];
  for (auto _ : state) {
    crt::FILE* stream = crt::_wfopen(file.widePath.c_str(), u"r");
    while (crt::fgetws(line, kLineBound, stream)) {
      benchmark::DoNotOptimize(line[0]);
    }
    crt::fclose(stream);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}

void BM_Baseline_ReadBytes_ManyEntries(benchmark::State& s) {
  ReadWhole(s, ManyEntries());
}
void BM_ReadProgramList_10000Entries(benchmark::State& s) {
  ReadList(s, ManyEntries(), kNoEntryLimit);
}
// Reads the same file as BM_ReadProgramList_10000Entries, so the gap between the two is the cost
// of making entries.
void BM_Fgetws_10000Entries(benchmark::State& s) {
  ReadLines(s, ManyEntries());
}
void BM_Baseline_ReadBytes_LongLines(benchmark::State& s) {
  ReadWhole(s, LongLines(false));
}
void BM_ReadProgramList_LongAsciiLines(benchmark::State& s) {
  ReadList(s, LongLines(false), kNoEntryLimit);
}
void BM_ReadProgramList_LongJapaneseLines(benchmark::State& s) {
  ReadList(s, LongLines(true), kNoEntryLimit);
}

BENCHMARK(BM_Baseline_ReadBytes_ManyEntries);
BENCHMARK(BM_ReadProgramList_10000Entries);
BENCHMARK(BM_Fgetws_10000Entries);
BENCHMARK(BM_Baseline_ReadBytes_LongLines);
BENCHMARK(BM_ReadProgramList_LongAsciiLines);
BENCHMARK(BM_ReadProgramList_LongJapaneseLines);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  // Without this test the fallback would have the shared /tmp removed with everything in it. The
  // error code keeps a failed removal from throwing.
  if (BenchFolder() != "/tmp") {
    std::filesystem::remove_all(BenchFolder(), ignored);
  }
  return 0;
}
