#include "programlist/list_form.h"
#include "programlist/program_list.h"

// The precision only guards a record whose text lacks its zero; a proper text of at most 99
// units is written unchanged.
void WriteEntryLines(crt::FILE* file, const ProgramEntry& entry) {
  crt::fwprintf(file, u"%s\n", kHeaderLine.data());
  for (const FieldKey& field : kFieldKeys) {
    crt::fwprintf(file, u"%s%.99s\n", field.key.data(), entry.*field.text);
  }
}

bool WriteUnreadRest(crt::FILE* file, const ReadStop& stop) {
  if (!stop.stopped) {
    return true;
  }
  return crt::WriteUnits(file, stop.rest.data(), stop.rest.size());
}
