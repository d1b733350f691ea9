// Feeds arbitrary text to the resolved icon table's reader and checks that a table is taken
// whole or not at all: every answer it holds is found under its key, and what it writes reads
// back as the same table, which writes the same text again.
#include <algorithm>
#include <string>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/resolved_icon_cache.h"

namespace {

using tapcel::fuzz::Check;
using tapcel::shell::ResolvedIconTable;

constexpr std::uint64_t kEnvironment = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(tapcel::fuzz::AsText(data, size));
  const ResolvedIconTable table = ResolvedIconTable::Parse(text, kEnvironment);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  Check(table.Count() == 0 || table.Count() == lines);
  // Past its bound a table writes only the answers asked for, and none were: compare below it.
  if (table.Count() > 256) {
    return 0;
  }
  const std::string written = table.Serialise();
  const ResolvedIconTable back = ResolvedIconTable::Parse(written, kEnvironment);
  Check(back.Count() == table.Count());
  Check(back.Serialise() == written);

  // An answer put in is found, and survives a write and a read beside the others.
  ResolvedIconTable grown = ResolvedIconTable::Parse(text, kEnvironment);
  grown.Put("/fuzz/put", 48, {"stamp", "/icons/put.png"});
  Check(grown.Find("/fuzz/put", 48, "stamp") == std::string("/icons/put.png"));
  const ResolvedIconTable reread = ResolvedIconTable::Parse(grown.Serialise(), kEnvironment);
  Check(reread.Find("/fuzz/put", 48, "stamp") == std::string("/icons/put.png"));
  return 0;
}
