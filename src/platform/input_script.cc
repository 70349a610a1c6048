/*
 * Turns a byte source into keys and typed lines through one shared buffer, so nextKey() and
 * nextLine() may be mixed and each goes on where the other stopped. Both try the buffered bytes
 * before they ask for more.
 */
#include "platform/input_script.h"

#include "platform/input_ended.h"
#include "platform/key_decoder.h"

namespace vorkal {

InputScript::InputScript(std::function<bool(std::string&)> refill) : refill_(std::move(refill)) {}

bool InputScript::fill() {
  if (ended_) return false;
  if (!refill_(buffer_)) ended_ = true;
  return !ended_;
}

void InputScript::inputEnded() {
  throw InputEnded{};
}

std::string InputScript::nextKey() {
  for (;;) {
    if (auto decoded = decodeKey(buffer_, ended_)) {
      buffer_.erase(0, decoded->consumed);
      if (!decoded->key.empty()) return decoded->key;
      continue;  // a sequence that names no key
    }
    // At the end with bytes left, the loop runs once more: decodeKey() now sees ended_ and settles
    // the unfinished sequence, so "\x1b[" gives Escape, then "[".
    if (!fill() && buffer_.empty()) inputEnded();
  }
}

std::string InputScript::nextLine() {
  for (;;) {
    const auto end = buffer_.find_first_of("\r\n");
    if (end != std::string::npos) {
      if (buffer_[end] == '\r' && end + 1 == buffer_.size() && !ended_) {
        fill();  // a "\n" may follow and belongs to this line end
        continue;
      }
      std::string line = buffer_.substr(0, end);
      std::size_t used = end + 1;
      if (buffer_[end] == '\r' && used < buffer_.size() && buffer_[used] == '\n') ++used;
      buffer_.erase(0, used);
      return line;
    }
    if (!fill()) {
      if (buffer_.empty()) inputEnded();
      std::string line = std::move(buffer_);
      buffer_.clear();
      return line;
    }
  }
}

}  // namespace vorkal
