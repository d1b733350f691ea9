#include "programlist/program_list.h"

// The precision only guards a record whose text lacks its zero; a proper text of at most 99
// units is written unchanged.
void WriteEntryLines(crt::FILE* file, const ProgramEntry& entry) {
  crt::fwprintf(file, u"%s\n", u"[prog]");
  crt::fwprintf(file, u"name=%.99s\n", entry.name);
  crt::fwprintf(file, u"path=%.99s\n", entry.path);
  crt::fwprintf(file, u"param=%.99s\n", entry.param);
}

bool WriteUnreadRest(crt::FILE* file, const ReadStop& stop) {
  if (!stop.stopped) {
    return true;
  }
  return crt::WriteUnits(file, stop.rest.data(), stop.rest.size());
}
