// Key decoding: any bytes decode into keys that use them all, and the keys do not depend on
// how the bytes arrive (a terminal may deliver an escape sequence over several reads).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_ended.h"
#include "platform/input_script.h"
#include "platform/key_decoder.h"

namespace {

using namespace vorkal;

std::vector<std::string> decodeWhole(std::string_view bytes) {
  std::vector<std::string> keys;
  while (!bytes.empty()) {
    const auto decoded = decodeKey(bytes, true);
    if (!decoded || decoded->consumed == 0 || decoded->consumed > bytes.size()) std::abort();
    if (!decoded->key.empty()) keys.push_back(decoded->key);
    bytes.remove_prefix(decoded->consumed);
  }
  return keys;
}

std::vector<std::string> decodeInChunks(std::string_view bytes, std::size_t chunk) {
  InputScript script([&](std::string& buffer) {
    if (bytes.empty()) return false;
    const std::size_t size = std::min(chunk, bytes.size());
    buffer.append(bytes.substr(0, size));
    bytes.remove_prefix(size);
    return true;
  });
  std::vector<std::string> keys;
  try {
    for (;;) keys.push_back(script.nextKey());
  } catch (const InputEnded&) {
    // The script ran out: every key it held was read.
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto whole = decodeWhole(bytes);
  for (const auto& key : whole) {
    if (key.empty()) std::abort();
  }
  if (decodeInChunks(bytes, chunk) != whole) std::abort();
  return 0;
}
