#include <stdlib.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/environment.h"
#include "platform/windows_text_windows.h"

namespace vorkal {

std::optional<std::string> environmentVariable(const char* name) {
  const wchar_t* value = ::_wgetenv(wideText(name).c_str());
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return narrowText(value);
}

void setEnvironmentVariable(const char* name, const std::optional<std::string>& value) {
  // An empty value removes the variable here; the program reads an empty one as unset too.
  // Set through the C library, which keeps the system's environment in step.
  ::_wputenv_s(wideText(name).c_str(), value ? wideText(*value).c_str() : L"");
}

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Without the system's reading, the C library's (in its code page) is all there is.
    if (argc <= 0 || argv == nullptr) return {};
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrowText(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace vorkal
