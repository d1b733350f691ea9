// The picker while the layer cannot yet load a library or show its open-file dialog: nothing
// is chosen, and the fields keep their texts.
#include "settings/tapcel_setting.h"

int PickProgramFile(OPENFILENAME*) {
  return 0;
}
