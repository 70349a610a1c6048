#include "wordmill/page_text.h"

#include <array>
#include <cstdint>

#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lowerAscii(text[at + i]) != prefix[i]) return false;
  }
  return true;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (startsWithNoCase(text, at, needle)) return at;
  }
  return std::string_view::npos;
}

/// Where an opening tag named `name` (given with its "<") starts, when the name is whole.
std::size_t findTag(std::string_view html, std::string_view name, std::size_t from = 0) {
  for (auto at = findNoCase(html, name, from); at != std::string_view::npos;
       at = findNoCase(html, name, at + 1)) {
    const std::size_t after = at + name.size();
    if (after == html.size() || html[after] == '>' || html[after] == ' ' || html[after] == '\t' ||
        html[after] == '\r' || html[after] == '\n' || html[after] == '/') {
      return at;
    }
  }
  return std::string_view::npos;
}

/// The part of the page that holds its text.
std::string_view textRegion(std::string_view html) {
  for (const auto& [open, close] :
       {std::pair<std::string_view, std::string_view>{"<pre", "</pre"}, {"<body", "</body"}}) {
    const auto tag = findTag(html, open);
    if (tag == std::string_view::npos) continue;
    const auto tagEnd = html.find('>', tag);
    if (tagEnd == std::string_view::npos) return {};
    std::size_t begin = tagEnd + 1;
    if (html.compare(begin, 2, "\r\n") == 0) {
      begin += 2;
    } else if (begin < html.size() && (html[begin] == '\n' || html[begin] == '\r')) {
      ++begin;
    }
    const auto end = findNoCase(html, close, begin);
    return html.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
  }
  return html;
}

struct NamedReference {
  std::string_view name;
  char32_t codePoint;
};

constexpr std::array<NamedReference, 22> kNamedReferences{{
    {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},     {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"euro", 0x20AC},
    {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"laquo", 0xAB},   {"raquo", 0xBB},
    {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"shy", 0xAD},
    {"deg", 0xB0},      {"middot", 0xB7},
}};

bool isAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// Decodes the character reference at `at` (an "&") into `out`; returns its length, or 0
/// when no reference starts there.
std::size_t decodeReference(std::string_view text, std::size_t at, std::string& out) {
  const auto semicolon = text.find(';', at);
  if (semicolon == std::string_view::npos || semicolon - at > 33 || semicolon == at + 1) return 0;
  const std::string_view body = text.substr(at + 1, semicolon - at - 1);
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return 0;
    std::uint32_t value = 0;
    for (const char c : digits) {
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (hex && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f') {
        digit = lowerAscii(c) - 'a' + 10;
      } else {
        return 0;
      }
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    appendCodePoint(out, value == 0 ? 0xFFFD : value);
    return body.size() + 2;
  }
  for (const char c : body) {
    if (!isAsciiAlphanumeric(c)) return 0;
  }
  for (const auto& reference : kNamedReferences) {
    if (reference.name == body) {
      appendCodePoint(out, reference.codePoint);
      return body.size() + 2;
    }
  }
  out.push_back(' ');
  return body.size() + 2;
}

/// Where the markup that starts with "<" at `at` ends (one past it).
std::size_t skipMarkup(std::string_view text, std::size_t at) {
  auto skipPast = [&](std::string_view end, std::size_t from) {
    const auto found = findNoCase(text, end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
  };
  if (text.compare(at, 4, "<!--") == 0) return skipPast("-->", at + 4);
  for (const std::string_view element : {"script", "style"}) {
    if (startsWithNoCase(text, at + 1, element)) {
      const std::size_t close = skipPast(std::string("</") + std::string(element), at);
      return skipPast(">", close);
    }
  }
  return skipPast(">", at + 1);
}

/// The region with markup dropped and references decoded; line ends kept as they are.
std::string decodedText(std::string_view region) {
  std::string text;
  text.reserve(region.size());
  for (std::size_t at = 0; at < region.size();) {
    const char c = region[at];
    if (c == '<') {
      at = skipMarkup(region, at);
    } else if (c == '&') {
      const std::size_t length = decodeReference(region, at, text);
      if (length == 0) text.push_back('&');
      at += length == 0 ? 1 : length;
    } else {
      text.push_back(c);
      ++at;
    }
  }
  return text;
}

std::string_view trimmedLeft(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

std::vector<std::string> pageTextLines(std::string_view validHtml) {
  const std::string text = decodedText(textRegion(validHtml));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    lines.emplace_back(text.substr(start, at - start));
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string plainTextOf(std::string_view validHtml) {
  const std::string text = decodedText(validHtml);
  std::string plain;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = !plain.empty();
    } else {
      if (space) plain.push_back(' ');
      space = false;
      plain.push_back(c);
    }
  }
  return plain;
}

bool isCaptionLine(std::string_view line) {
  const auto trimmed = trimmedLeft(line);
  return trimmed.starts_with("row =") || trimmed.starts_with("col =");
}

std::optional<std::string> columnNameOf(std::string_view line) {
  const auto trimmed = trimmedLeft(line);
  if (!trimmed.starts_with("col =")) return std::nullopt;
  constexpr std::string_view kLabel = "name = ";
  const auto label = trimmed.find(kLabel);
  if (label == std::string_view::npos) return std::string();
  std::string_view name = trimmed.substr(label + kLabel.size());
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

}  // namespace vorkal::wordmill
