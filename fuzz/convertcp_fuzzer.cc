// convertcp: command lines of any words, and files of any bytes converted between every
// pair of code pages. A text that decodes without a '?' comes back whole from UTF-8, and
// decodes as the system's converter decodes it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "convert_command.h"
#include "fuzz_files.h"
#include "platform/code_page.h"
#include "platform/code_page_system.h"

namespace {

using namespace vorkal;

constexpr int kCodePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 54936, 65001};

// Code pages 1255 and 1258 compose a letter and its accent into one character, which comes
// back as one byte when the code page has it: their text need not come back byte for byte.
bool convertsBackByteForByte(int codePage) {
  return codePage != 1255 && codePage != 1258;
}

void parseAnyArguments(FuzzedDataProvider& input) {
  std::vector<std::string> arguments(input.ConsumeIntegralInRange<std::size_t>(0, 7));
  for (auto& argument : arguments) argument = input.ConsumeRandomLengthString(16);
  std::string error;
  if (!convertcp::parseArguments(arguments, error) && error.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    parseAnyArguments(input);
    return 0;
  }
  const int from = input.PickValueInArray(kCodePages);
  const int to = input.PickValueInArray(kCodePages);
  const std::string text = input.ConsumeRemainingBytesAsString();

  fuzz::freshScratchDirectory();
  fuzz::writeInputFile("in.txt", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::string errors;
  if (convertcp::runConversion({from, to, "in.txt", "out.txt"}, errors) != 0) std::abort();

  const auto decoded = convertText(text, from, 65001);
  if (!decoded) std::abort();
  // A faster converter that the program may pick gives the text the system gives.
  auto system = openSystemConverter(from, 65001);
  std::string systemText;
  system->convert(text, true, systemText);
  if (systemText != decoded->text || system->unmappable() != decoded->unmappable) std::abort();
  if (decoded->unmappable == 0 && convertsBackByteForByte(from)) {
    const auto back = convertText(decoded->text, 65001, from);
    if (!back || back->unmappable != 0 || back->text != text) std::abort();
  }
  return 0;
}
