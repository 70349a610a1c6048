#include "platform/code_page.h"
#include "platform/code_page_system.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace vorkal {
namespace {

std::optional<std::string> iconvName(int codePage) {
  if (codePage >= 1250 && codePage <= 1258) return "CP" + std::to_string(codePage);
  if (codePage == 54936) return std::string("GB18030");
  if (codePage == 65001) return std::string("UTF-8");
  return std::nullopt;
}

struct IconvCloser {
  void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const std::string& to, const std::string& from) {
  iconv_t handle = iconv_open(to.c_str(), from.c_str());
  // iconv_open says it failed with this very value.
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;  // NOLINT(performance-no-int-to-ptr)
  return IconvHandle(handle);
}

// Every supported code page keeps ASCII as is, so '?' is the same byte in all of them.
constexpr char kReplacement = '?';

// Length of the UTF-8 character at `in` when it is well formed, else 1.
std::size_t utf8CharacterLength(const char* in, std::size_t available) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > available) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Writes out what the converter holds back and returns it to its initial state.
void flushState(iconv_t cd, std::string& chunk, std::string& text) {
  char* out = chunk.data();
  std::size_t outLeft = chunk.size();
  iconv(cd, nullptr, nullptr, &out, &outLeft);
  text.append(chunk.data(), chunk.size() - outLeft);
}

}  // namespace

bool isSupportedCodePage(int codePage) {
  return iconvName(codePage).has_value();
}

const char* systemConverterName() {
  return "iconv of the C library";
}

namespace {

// Bytes as they are: the same single-byte code page on both sides.
class CopyingConverter final : public CodePageConverter {
 public:
  std::size_t convert(std::string_view input, bool, std::string& out) override {
    out.append(input);
    return input.size();
  }
};

// The longest character of any supported code page (GB18030 and UTF-8 take four bytes).
constexpr std::size_t kLongestCharacter = 4;

class IconvConverter final : public CodePageConverter {
 public:
  IconvConverter(IconvHandle handle, bool fromUtf8)
      : handle_(std::move(handle)), fromUtf8_(fromUtf8), chunk_(1 << 16, '\0') {}

  std::size_t convert(std::string_view input, bool last, std::string& out) override {
    auto* cd = static_cast<iconv_t>(handle_.get());
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char* to = chunk_.data();
      std::size_t outLeft = chunk_.size();
      const std::size_t rc = iconv(cd, &in, &inLeft, &to, &outLeft);
      const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
      out.append(chunk_.data(), chunk_.size() - outLeft);
      if (error != EILSEQ && error != EINVAL) continue;
      // Near the end of a piece a bad or cut character may be whole with the next bytes:
      // it is left for the next piece, which sees it as the whole text would.
      if (!last && inLeft < kLongestCharacter) break;
      // A byte the source cannot decode, a character the target cannot encode, or a
      // sequence cut off at the end: write '?' and go on after it. A whole character of
      // a well-formed UTF-8 source is skipped, not just its first byte. A character that
      // the converter still holds (CP1258 keeps a base letter back for a combining mark)
      // came before the bad one, so it goes out first.
      flushState(cd, chunk_, out);
      out.push_back(kReplacement);
      ++unmappable_;
      const std::size_t skip = fromUtf8_ ? utf8CharacterLength(in, inLeft) : 1;
      in += skip;
      inLeft -= skip;
    }
    if (last) flushState(cd, chunk_, out);
    return input.size() - inLeft;
  }

 private:
  IconvHandle handle_;
  bool fromUtf8_;
  std::string chunk_;
};

}  // namespace

std::unique_ptr<CodePageConverter> openSystemConverter(int fromCodePage, int toCodePage) {
  const auto from = iconvName(fromCodePage);
  const auto to = iconvName(toCodePage);
  if (!from || !to) return nullptr;
  if (fromCodePage == toCodePage && fromCodePage != 65001 && fromCodePage != 54936) {
    return std::make_unique<CopyingConverter>();
  }
  auto handle = openConverter(*to, *from);
  if (!handle) return nullptr;
  return std::make_unique<IconvConverter>(std::move(handle), fromCodePage == 65001);
}

}  // namespace vorkal
