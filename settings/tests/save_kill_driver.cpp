// Saves the list at the path given, again and again, until it is killed: two lists in turn,
// as the editor saves them. The kill test stops it at random moments.
#include <string>
#include <vector>

#include "settings/list_save.h"
#include "settings/tests/kill_lists.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const std::string lists[2] = {KillTestList(0), KillTestList(1)};
  for (unsigned long round = 0;; ++round) {
    if (!ReplaceListFile(argv[1], lists[round % 2]).saved) {
      return 1;
    }
  }
}
