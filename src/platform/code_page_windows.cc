#include <windows.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/code_page.h"
#include "platform/code_page_system.h"

namespace vorkal {
namespace {

constexpr int kUtf8 = 65001;
constexpr int kGb18030 = 54936;
// Every supported code page keeps ASCII as is, so '?' is the same byte in all of them.
constexpr char kReplacement = '?';
// A character that could not be read from the source.
constexpr char32_t kBad = 0xFFFFFFFF;
// The longest character of any supported code page (GB18030 and UTF-8 take four bytes).
constexpr std::size_t kLongestCharacter = 4;

bool isSingleByte(int codePage) {
  return codePage >= 1250 && codePage <= 1258;
}

// The characters of a single-byte code page, by byte; kBad for a byte it leaves undefined.
// The system maps such bytes to C1 controls or private-use characters, which no text means.
std::array<char32_t, 256> singleByteCharacters(int codePage) {
  std::array<char32_t, 256> characters{};
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t out = 0;
    const int got =
        ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, &in, 1, &out, 1);
    const bool undefined = (out >= 0x80 && out <= 0x9F) || (out >= 0xE000 && out <= 0xF8FF);
    characters[static_cast<std::size_t>(byte)] = got == 1 && !undefined ? out : kBad;
  }
  return characters;
}

// Length of the UTF-8 character at `in` when it is well formed, else 1.
std::size_t utf8CharacterLength(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > in.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The character of a well-formed UTF-8 sequence of `length` bytes, kBad for an overlong
// form, a surrogate or a value beyond Unicode.
char32_t utf8Character(std::string_view in, std::size_t length) {
  const auto lead = static_cast<unsigned char>(in[0]);
  if (length == 1) return lead < 0x80 ? lead : kBad;
  char32_t value = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (in[i] & 0x3F);
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kBad;
  }
  return value;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the GB18030 sequence at `in` by its byte ranges (1, 2 or 4), or 0 when it is
// none or is cut off.
std::size_t gb18030SequenceLength(std::string_view in) {
  const auto byte = [&in](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  if (byte(0) < 0x80) return 1;
  if (byte(0) == 0x80 || byte(0) == 0xFF || in.size() < 2) return 0;
  if ((byte(1) >= 0x40 && byte(1) <= 0x7E) || (byte(1) >= 0x80 && byte(1) <= 0xFE)) return 2;
  if (byte(1) < 0x30 || byte(1) > 0x39 || in.size() < 4) return 0;
  const bool fourBytes = byte(2) >= 0x81 && byte(2) <= 0xFE && byte(3) >= 0x30 && byte(3) <= 0x39;
  return fourBytes ? 4 : 0;
}

char32_t fromUtf16(const wchar_t* units, int count) {
  if (count == 1) return units[0];
  if (count == 2) return 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00);
  return kBad;
}

// The characters of `text` in a code page; kBad for each part that cannot be read. Unless
// `last`, a character that may be cut off at the end is left: `used` says how far it read.
std::vector<char32_t> decode(std::string_view text, int codePage, bool last, std::size_t& used) {
  std::vector<char32_t> characters;
  characters.reserve(text.size());
  used = 0;
  if (isSingleByte(codePage)) {
    const auto table = singleByteCharacters(codePage);
    for (const char byte : text) characters.push_back(table[static_cast<unsigned char>(byte)]);
    used = text.size();
    return characters;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t length;
    char32_t c = kBad;
    if (codePage == kUtf8) {
      // A whole well-formed character that is no character is skipped, not just its lead.
      length = utf8CharacterLength(rest);
      c = utf8Character(rest, length);
    } else {
      length = gb18030SequenceLength(rest);
      if (length == 1) {
        c = static_cast<unsigned char>(rest[0]);
      } else if (length > 1) {
        wchar_t units[2];
        const int got = ::MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, rest.data(),
                                              static_cast<int>(length), units, 2);
        c = fromUtf16(units, got);
      } else {
        length = 1;
      }
    }
    // Near the end of a piece a bad or cut character may be whole with the next bytes.
    if (c == kBad && !last && rest.size() < kLongestCharacter) break;
    characters.push_back(c);
    rest.remove_prefix(length);
  }
  used = text.size() - rest.size();
  return characters;
}

// CP1258 writes a Vietnamese letter as its base letter and a combining tone mark; read, the
// pair is the one precomposed letter where there is one. Returns how many characters read
// each character of the result stands for (1 or 2).
std::vector<unsigned char> composeToneMarks(std::vector<char32_t>& characters) {
  std::vector<char32_t> composed;
  std::vector<unsigned char> spans;
  composed.reserve(characters.size());
  spans.reserve(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    const char32_t next = i + 1 < characters.size() ? characters[i + 1] : kBad;
    if (c != kBad && c < 0x10000 && next >= 0x300 && next <= 0x36F) {
      const wchar_t pair[2] = {static_cast<wchar_t>(c), static_cast<wchar_t>(next)};
      wchar_t out[2];
      if (::FoldStringW(MAP_PRECOMPOSED, pair, 2, out, 2) == 1) {
        composed.push_back(out[0]);
        spans.push_back(2);
        ++i;
        continue;
      }
    }
    composed.push_back(c);
    spans.push_back(1);
  }
  characters = std::move(composed);
  return spans;
}

class Encoder {
 public:
  explicit Encoder(int codePage) : codePage_(codePage) {
    if (!isSingleByte(codePage)) return;
    // Only characters that the code page holds exactly: no "best fit" look-alikes.
    const auto table = singleByteCharacters(codePage);
    for (int byte = 0; byte < 256; ++byte) {
      if (table[static_cast<std::size_t>(byte)] != kBad) {
        bytes_.emplace(table[static_cast<std::size_t>(byte)], static_cast<char>(byte));
      }
    }
  }

  // Appends `c` to `out`; false when the code page cannot write it.
  bool append(std::string& out, char32_t c) const {
    if (c == kBad) return false;
    if (c < 0x80) {
      out += static_cast<char>(c);
      return true;
    }
    if (codePage_ == kUtf8) {
      appendUtf8(out, c);
      return true;
    }
    if (isSingleByte(codePage_)) {
      const auto found = bytes_.find(c);
      if (found != bytes_.end()) {
        out += found->second;
        return true;
      }
      return appendDecomposed(out, c);
    }
    wchar_t units[2];
    int count = 1;
    if (c >= 0x10000) {
      units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      count = 2;
    } else {
      units[0] = static_cast<wchar_t>(c);
    }
    char encoded[8];
    const int got =
        ::WideCharToMultiByte(kGb18030, 0, units, count, encoded, sizeof encoded, nullptr, nullptr);
    if (got <= 0) return false;
    out.append(encoded, static_cast<std::size_t>(got));
    return true;
  }

 private:
  // A precomposed letter that the code page writes as its base letter and a combining mark
  // (CP1258's Vietnamese tones).
  bool appendDecomposed(std::string& out, char32_t c) const {
    if (c >= 0x10000) return false;
    const wchar_t letter = static_cast<wchar_t>(c);
    wchar_t parts[4];
    if (::FoldStringW(MAP_COMPOSITE, &letter, 1, parts, 4) != 2) return false;
    const auto base = bytes_.find(parts[0]);
    const auto mark = bytes_.find(parts[1]);
    if (base == bytes_.end() || mark == bytes_.end()) return false;
    out += base->second;
    out += mark->second;
    return true;
  }

  int codePage_;
  std::unordered_map<char32_t, char> bytes_;
};

class CopyingConverter final : public CodePageConverter {
 public:
  std::size_t convert(std::string_view input, bool, std::string& out) override {
    out.append(input);
    return input.size();
  }
};

class WindowsConverter final : public CodePageConverter {
 public:
  WindowsConverter(int fromCodePage, int toCodePage)
      : fromCodePage_(fromCodePage), encoder_(toCodePage) {}

  std::size_t convert(std::string_view input, bool last, std::string& out) override {
    std::size_t used = 0;
    auto characters = decode(input, fromCodePage_, last, used);
    if (fromCodePage_ == 1258) {
      // A letter at the end of a piece may take a tone mark from the next one.
      const auto spans = composeToneMarks(characters);
      if (!last && !spans.empty() && spans.back() == 1) {
        characters.pop_back();
        --used;
      }
    }
    for (const char32_t c : characters) {
      if (!encoder_.append(out, c)) {
        out += kReplacement;
        ++unmappable_;
      }
    }
    return used;
  }

 private:
  int fromCodePage_;
  Encoder encoder_;
};

}  // namespace

bool isSupportedCodePage(int codePage) {
  return isSingleByte(codePage) || codePage == kGb18030 || codePage == kUtf8;
}

const char* systemConverterName() {
  return "the code page functions of Windows";
}

std::unique_ptr<CodePageConverter> openSystemConverter(int fromCodePage, int toCodePage) {
  if (!isSupportedCodePage(fromCodePage) || !isSupportedCodePage(toCodePage)) return nullptr;
  if (fromCodePage == toCodePage && isSingleByte(fromCodePage)) {
    return std::make_unique<CopyingConverter>();
  }
  return std::make_unique<WindowsConverter>(fromCodePage, toCodePage);
}

}  // namespace vorkal
