// A picker library for the tests without the export the editor looks for.
extern "C" int gsGetOpenFileNameA() {
  return 1;
}
