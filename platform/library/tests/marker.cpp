// A library that says which copy of it was loaded: the tests plant builds of it in the places
// that the search looks at (and one it must not). Its start-up code leaves a file where
// TAPCEL_MARKER_RAN names one, so a test sees whether a copy was ever loaded at all.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void LeaveATrace() {
  if (const char* path = std::getenv("TAPCEL_MARKER_RAN")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fclose(file);
    }
  }
}

extern "C" __attribute__((visibility("default"))) int tapcel_marker() {
  return TAPCEL_MARKER;
}
