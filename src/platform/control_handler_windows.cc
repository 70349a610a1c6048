#include "platform/control_handler_windows.h"

#include <windows.h>

#include <atomic>

#include "platform/temporary_files.h"

namespace vorkal {

namespace {

std::atomic<void (*)()> restoreConsole{nullptr};
std::atomic<int> foregroundPrograms{0};

// The status that a Ctrl-C gives a program that does not handle it.
constexpr UINT kControlCExit = 0xC000013A;

BOOL WINAPI onControlEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  if (interrupt && foregroundPrograms.load() > 0) return TRUE;  // the editor's to handle
  if (auto restore = restoreConsole.load()) restore();
  // Writers in progress leave no temporary file behind; the targets stay as they were. The
  // files were opened to allow this: each goes when its last handle closes, just below.
  forEachPendingTemporary([](const char* path) {
    // The path is UTF-8, as every name of the program; converted without taking memory.
    wchar_t wide[4096];
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 4096);
    if (length > 0) ::DeleteFileW(wide);
  });
  ::ExitProcess(kControlCExit);
  return TRUE;
}

}  // namespace

void installProgramControlHandler() {
  ::SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void setConsoleRestoreHook(void (*restore)()) {
  restoreConsole = restore;
}

ForegroundProgramGuard::ForegroundProgramGuard() {
  ++foregroundPrograms;
}

ForegroundProgramGuard::~ForegroundProgramGuard() {
  --foregroundPrograms;
}

}  // namespace vorkal
