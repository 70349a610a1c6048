#include "wordmill/page_copy.h"

#include <cstdint>

#include "wordmill/html_text.h"

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kHead =
    "<style>\r\n"
    ".caption { color: #666; }\r\n"
    "pre > span:target { background: #ffef8a; outline: 1px solid #d9b300; }\r\n"
    "</style>\r\n";

// A double-click selects a word; this takes the reader to that word's page instead, naming
// it as the index does (folded, then its safe name). Marking every word in the page for this
// made the copies several times the size of the pages.
constexpr std::string_view kScript =
    "<script>\r\n"
    "document.addEventListener(\"dblclick\", function () {\r\n"
    "  var word = String(window.getSelection()).trim(), name = \"\";\r\n"
    "  if (!word || /\\s/.test(word)) return;\r\n"
    "  word = word.toUpperCase().toLowerCase().normalize(\"NFKD\")\r\n"
    "      .replace(/[\\u0300-\\u036f]/g, \"\").normalize(\"NFC\");\r\n"
    "  for (var c of word) {\r\n"
    "    var code = c.codePointAt(0);\r\n"
    "    name += /[a-z0-9]/.test(c) ? c : code <= 0xffff\r\n"
    "        ? \"_\" + code.toString(16).padStart(4, \"0\")\r\n"
    "        : \"__\" + code.toString(16).padStart(6, \"0\");\r\n"
    "  }\r\n"
    "  location.href = \"i_\" + name + \".htm\";\r\n"
    "});\r\n"
    "</script>\r\n";

// Leaves room for "page_" and ".htm" within the 255 bytes of a file name.
constexpr std::size_t kLongestPageName = 180;
constexpr std::size_t kCutPageName = 150;

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string pageCopyFileName(std::string_view pageName) {
  if (pageName.size() <= kLongestPageName) return "page_" + std::string(pageName) + ".htm";
  std::size_t cut = kCutPageName;
  while (cut > 0 && (static_cast<unsigned char>(pageName[cut]) & 0xC0) == 0x80) --cut;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "page_" + std::string(pageName.substr(0, cut)) + "-";
  const std::uint64_t hash = fnv1a(pageName);
  for (int shift = 60; shift >= 0; shift -= 4) name.push_back(kDigits[(hash >> shift) & 0xF]);
  return name + ".htm";
}

std::string pageCopyStart(std::string_view pageName, std::string_view title, unsigned long row) {
  std::string out = pageStart(title.empty() ? pageName : title, kHead);
  out += "<p><a href=\"index.htm\">index of all words</a> | ";
  appendEscaped(out, pageName);
  out += "</p>\r\n<h1>";
  appendEscaped(out, title.empty() ? pageName : title);
  if (row > 0) out += " (row " + std::to_string(row) + ")";
  out += "</h1>\r\n<pre>\r\n";
  return out;
}

void appendPageCopyLine(std::string& out, std::size_t number, std::string_view line, bool caption) {
  out += "<span id=\"L";
  out += std::to_string(number);
  out += caption ? "\" class=\"caption\">" : "\">";
  appendEscaped(out, line);
  out += "</span>\r\n";
}

std::string pageCopyEnd(const std::vector<WordLink>& pageWords) {
  std::string out = "</pre>\r\n<hr>\r\n<p class=\"words\">\r\n";
  for (const auto& word : pageWords) {
    out += "<a href=\"i_";
    out += word.name;
    out += ".htm\">";
    appendEscaped(out, word.word);
    out += "</a>\r\n";
  }
  out += "</p>\r\n";
  out += kScript;
  out += pageEnd();
  return out;
}

}  // namespace vorkal::wordmill
