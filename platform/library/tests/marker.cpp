// A library that says which copy of it was loaded: the tests plant builds of it in the places
// that the search looks at (and one it must not).
extern "C" __attribute__((visibility("default"))) int tapcel_marker() {
  return TAPCEL_MARKER;
}
