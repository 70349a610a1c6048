/*
 * Turns a readable key script into the bytes a terminal would send. keys() walks the script once
 * and appends to one string: blanks separate, <name> is looked up in kNamedKeys, quoted text is
 * copied and other characters stand for themselves. For example, <up> "a b" x gives the up
 * sequence, then "a b", then "x". A malformed script throws, so a typing slip cannot pass as
 * input.
 */
#include "support/key_script.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace vorkal::testing {
namespace {

// The sequences an xterm-like terminal sends, which the key decoder reads back.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kNamedKeys{{
    {"up", "\x1b[A"},
    {"down", "\x1b[B"},
    {"right", "\x1b[C"},
    {"left", "\x1b[D"},
    {"home", "\x1b[H"},
    {"end", "\x1b[F"},
    {"pgup", "\x1b[5~"},
    {"pgdn", "\x1b[6~"},
    {"ins", "\x1b[2~"},
    {"del", "\x1b[3~"},
    {"enter", "\r"},
    {"esc", "\x1b"},
    {"space", " "},
}};

[[noreturn]] void fail(const std::string& why, std::string_view script) {
  throw std::invalid_argument("key script: " + why + " in \"" + std::string(script) + "\"");
}

std::string_view namedKey(std::string_view name, std::string_view script) {
  for (const auto& [known, bytes] : kNamedKeys) {
    if (known == name) return bytes;
  }
  fail("unknown key <" + std::string(name) + ">", script);
}

// Appends the quoted text that starts at `at` (just after its opening quote); returns the
// position after the closing quote.
std::size_t appendQuoted(std::string_view script, std::size_t at, std::string& out) {
  for (; at < script.size(); ++at) {
    if (script[at] == '"') return at + 1;
    // A backslash makes the next character literal, so \" adds a quote without closing the text.
    if (script[at] == '\\' && at + 1 < script.size()) ++at;
    out += script[at];
  }
  fail("unclosed quote", script);
}

}  // namespace

std::string keys(std::string_view script) {
  std::string out;
  std::size_t at = 0;
  while (at < script.size()) {
    const char c = script[at];
    // Only blanks outside quotes are skipped; a typed blank needs <space> or quotes.
    if (c == ' ') {
      ++at;
    } else if (c == '<') {
      const auto close = script.find('>', at);
      if (close == std::string_view::npos) fail("unclosed <", script);
      // For <up> at 0, close is 3, so the name is the 2 characters from 1.
      out += namedKey(script.substr(at + 1, close - at - 1), script);
      at = close + 1;
    } else if (c == '"') {
      at = appendQuoted(script, at + 1, out);
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace vorkal::testing
