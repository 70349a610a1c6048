#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorkal {

/// One key taken from the front of a byte stream.
struct DecodedKey {
  std::string key;       ///< the key text; empty for a sequence that names no key we know
  std::size_t consumed;  ///< bytes of the stream that the key used
};

/// Decodes the key at the front of `bytes`: terminal escape sequences become extended keys,
/// CR and LF both become Enter, and a UTF-8 character becomes one key of its bytes.
/// Returns nullopt when `bytes` is empty, or when it holds only the start of a sequence
/// and `atEnd` is false (more bytes may complete it). With `atEnd`, an unfinished escape
/// sequence yields a lone Escape.
std::optional<DecodedKey> decodeKey(std::string_view bytes, bool atEnd);

}  // namespace vorkal
