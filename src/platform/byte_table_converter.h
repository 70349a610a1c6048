#pragma once

#include <array>
#include <memory>

#include "platform/code_page.h"

namespace vorkal {

/// Converts a single-byte code page through a table of what each byte becomes, taken
/// once from another converter: a work table of a hundred megabytes converts in a fraction
/// of the time the system's converter takes, and the text comes out the same.
class ByteTableConverter final : public CodePageConverter {
 public:
  /// The table of `source`'s conversion of every byte on its own. Only for a code page
  /// whose converter keeps no state from one byte to the next. Null when `source` does
  /// not keep the bytes below 0x80 as they are, or makes more than four bytes of one.
  static std::unique_ptr<CodePageConverter> from(CodePageConverter& source);

  std::size_t convert(std::string_view input, bool last, std::string& out) override;

 private:
  struct Entry {
    char bytes[4];
    unsigned char length;
    bool unmappable;
  };

  std::array<Entry, 256> table_{};
};

}  // namespace vorkal
