// Another X client for the backend's tests, run as its own process:
//   x11_test_peer window CLASS TITLE [hidden]   a surface; prints its window id, then waits
//   x11_test_peer claim KEY                      prints 1 when it got the instance claim, else 0
//   x11_test_peer claimed KEY TITLE [hidden]     the claim of KEY, then a surface as for window
// Either waits until its standard input closes, so the test decides how long it lives.
#include <cstdio>
#include <string>

#include "platform/backend/factories.h"
#include "platform/backend/x11/utf.h"

namespace {

using tapcel::backend::Backend;

void WaitForStdinToClose(Backend& backend) {
  tapcel::backend::InputEvent event;
  std::fflush(stdout);
  // The backend's own events are read so that expose and focus handling keep working.
  while (std::fgetc(stdin) != EOF) {
    while (backend.WaitInput(event, 0)) {
    }
  }
}

int RunWindow(Backend& backend, const std::string& className, const std::string& title,
              bool hidden) {
  tapcel::backend::SurfaceDesc desc;
  desc.className = tapcel::backend::x11::Utf16FromUtf8(className);
  desc.title = tapcel::backend::x11::Utf16FromUtf8(title);
  desc.x = 600;
  desc.y = 100;
  desc.width = 200;
  desc.height = 150;
  tapcel::backend::SurfaceId surface = backend.CreateSurface(desc);
  if (!hidden) {
    backend.ShowSurface(surface, true);
    backend.Present(surface, tapcel::Surface(200, 150, 0x00336699), {0, 0, 200, 150});
  }
  // A search answered by the server comes after the window and its names on the same
  // connection, so they exist for the test before it reads the id.
  backend.FindForeignWindow(&desc.className, &desc.title);
  std::printf("%llu\n", static_cast<unsigned long long>(backend.ForeignIdOf(surface)));
  WaitForStdinToClose(backend);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<Backend> backend = tapcel::backend::CreateX11Backend();
  if (!backend || argc < 3) {
    return 2;
  }
  std::string mode = argv[1];
  if (mode == "window" && argc >= 4) {
    return RunWindow(*backend, argv[2], argv[3], argc >= 5 && std::string(argv[4]) == "hidden");
  }
  if (mode == "claimed" && argc >= 4) {
    backend->ClaimInstance(argv[2]);
    return RunWindow(*backend, "TapcelPeer", argv[3],
                     argc >= 5 && std::string(argv[4]) == "hidden");
  }
  if (mode == "claim") {
    std::printf("%d\n", backend->ClaimInstance(argv[2]) ? 1 : 0);
    WaitForStdinToClose(*backend);
    return 0;
  }
  return 2;
}
