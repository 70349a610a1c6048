#pragma once

#include <functional>
#include <string>

namespace vorkal {

/// Keys and typed lines read from a byte stream that is not a terminal (a pipe, a file, or
/// a test's script): every byte is a key, escape sequences are decoded, and a typed line
/// runs up to "\n" or "\r" (a "\r\n" pair ends one line). At the end of the stream the
/// program stops: InputEnded is thrown.
class InputScript {
 public:
  /// `refill` appends more bytes to its argument and returns false at the end of input.
  explicit InputScript(std::function<bool(std::string&)> refill);

  /// The next key (never empty).
  std::string nextKey();
  /// The next typed line, without its line end.
  std::string nextLine();

 private:
  bool fill();
  [[noreturn]] static void inputEnded();

  std::function<bool(std::string&)> refill_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace vorkal
