#include "platform/windows_text_windows.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace vorkal {
namespace {

// The arguments the system splits from a command line, past the program's name.
std::vector<std::wstring> splitArguments(const std::wstring& arguments) {
  int count = 0;
  wchar_t** split = ::CommandLineToArgvW((L"program " + arguments).c_str(), &count);
  std::vector<std::wstring> result(split + 1, split + count);
  ::LocalFree(split);
  return result;
}

// Regression guard for the command lines of outside programs: a file name with blanks,
// quotes or a trailing backslash must arrive as the one argument it was.
TEST(QuotedArgument, ArrivesAsTheArgumentItWas) {
  const std::wstring cases[] = {
      L"plain",           L"",          L"with blank",   L"C:\\dir with blank\\", L"say \"hi\"",
      L"back\\\\\"slash", L"tab\there", L"trailing\\\\", L"a b\"c.csv",           L"$(touch pwned)",
  };
  for (const auto& argument : cases) {
    SCOPED_TRACE(narrowText(argument, CP_UTF8));
    const auto split = splitArguments(quotedArgument(argument) + L" " + quotedArgument(L"next"));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], argument);
    EXPECT_EQ(split[1], L"next");
  }
}

}  // namespace
}  // namespace vorkal
