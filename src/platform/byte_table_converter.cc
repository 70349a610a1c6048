/*
 * Asks another converter once what each of the 256 byte values becomes, then converts text by
 * copying ASCII runs whole and looking up every other byte.
 */
#include "platform/byte_table_converter.h"

#include "platform/byte_scan.h"

namespace vorkal {

std::unique_ptr<CodePageConverter> ByteTableConverter::from(CodePageConverter& source) {
  auto converter = std::make_unique<ByteTableConverter>();
  std::string converted;
  for (int byte = 0; byte < 256; ++byte) {
    // The source keeps a running total, so a byte was unmappable exactly when the total changes
    // across its conversion.
    const std::size_t unmappableBefore = source.unmappable();
    converted.clear();
    const char input = static_cast<char>(byte);
    source.convert(std::string_view(&input, 1), true, converted);
    // The conversion copies runs of ASCII as they are, so they must stay themselves.
    if (byte < 0x80 && converted != std::string_view(&input, 1)) return nullptr;
    if (converted.size() > sizeof(Entry::bytes)) return nullptr;
    Entry& entry = converter->table_[static_cast<std::size_t>(byte)];
    converted.copy(entry.bytes, converted.size());
    entry.length = static_cast<unsigned char>(converted.size());
    entry.unmappable = source.unmappable() != unmappableBefore;
  }
  return converter;
}

// The `last` flag is ignored: each byte stands alone, so none is ever left over. For 61 E9 62, the
// run 61 is copied, E9 looked up, then 62 copied.
std::size_t ByteTableConverter::convert(std::string_view input, bool, std::string& out) {
  const char* p = input.data();
  const char* const end = p + input.size();
  while (p != end) {
    const char* const ascii = findNonAscii(p, end);
    out.append(p, ascii);
    if (ascii == end) break;
    const Entry& entry = table_[static_cast<unsigned char>(*ascii)];
    out.append(entry.bytes, entry.length);
    if (entry.unmappable) ++unmappable_;
    p = ascii + 1;
  }
  return input.size();
}

}  // namespace vorkal
