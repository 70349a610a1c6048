#include "platform/console_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/code_page.h"
#include "platform/display_text.h"
#include "platform/environment.h"
#include "platform/input_ended.h"
#include "platform/input_script.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/line_editor.h"
#include "platform/signals_posix.h"

namespace vorkal {

namespace {

constexpr int kUtf8 = 65001;

// Leaves a frame key's wait when the terminal wants a new frame.
struct RedrawRequest {};

// Appends UTF-8 `text` with every C1 control (U+0080 to U+009F, bytes C2 80 to C2 9F) and
// every byte that begins no well-formed character shown as '?'. Table text reaches the
// terminal through here: a code page that encodes these controls (GB18030), or a UTF-8
// table holding them or stray bytes, could otherwise start an escape sequence. The C0
// controls are marked before printing, where the column widths are counted; there a stray
// byte counts as the one column of its '?'.
void appendShownUtf8(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = characterLength(text.substr(i), kUtf8);
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((byte >= 0x80 && length == 1) || (byte == 0xC2 && next >= 0x80 && next <= 0x9F)) {
      out += '?';
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
}
// How long the rest of an escape sequence may take before Escape counts as a key alone.
constexpr int kEscapeWaitMilliseconds = 50;

// The terminal's own settings, restored by the signal handlers as well as by the destructor.
termios savedSettings;
volatile std::sig_atomic_t haveSavedSettings = 0;
// The console's raw mode, taken again by the signal handlers after a stop while it is held.
termios rawSettings;
volatile std::sig_atomic_t rawHeld = 0;

// Gives the terminal back from a signal handler.
void restoreSavedSettings() {
  if (haveSavedSettings) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
}

// Takes the terminal again from a signal handler, when the console held it raw.
void retakeRawSettings() {
  if (rawHeld) ::tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;  // nothing sensible to do when the terminal is gone
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<int> sizeSetting(const char* name, int limit) {
  const auto text = environmentVariable(name);
  return text ? consoleDimension(*text, limit) : std::nullopt;
}

}  // namespace

struct PosixConsole::Terminal {
  Terminal() {
    ::tcgetattr(STDIN_FILENO, &savedSettings);
    haveSavedSettings = 1;
    rawSettings = savedSettings;
    rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    rawSettings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    rawSettings.c_cc[VMIN] = 1;
    rawSettings.c_cc[VTIME] = 0;
    setTerminalSignalHooks({restoreSavedSettings, retakeRawSettings});
    enterRaw();
  }
  // Keys left unread at the end are dropped, so that they do not reach the shell.
  ~Terminal() {
    rawHeld = 0;
    setTerminalSignalHooks({});
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
  }
  // Switching modes keeps what was typed ahead: a fast typist's keys are not lost.
  void enterRaw() {
    rawHeld = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
  }
  void leaveRaw() {
    rawHeld = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  }
};

PosixConsole::PosixConsole() {
  if (::isatty(STDIN_FILENO)) {
    terminal_ = std::make_unique<Terminal>();
  } else {
    script_ = std::make_unique<InputScript>([](std::string& buffer) {
      char chunk[4096];
      ssize_t got;
      do {
        got = ::read(STDIN_FILENO, chunk, sizeof chunk);
      } while (got < 0 && errno == EINTR);
      if (got <= 0) return false;
      buffer.append(chunk, static_cast<std::size_t>(got));
      return true;
    });
  }
}

PosixConsole::~PosixConsole() {
  flush();
}

void PosixConsole::flush() {
  writeAll(STDOUT_FILENO, output_);
  output_.clear();
}

bool PosixConsole::isWatched() const {
  return terminal_ != nullptr && ::isatty(STDOUT_FILENO);
}

void PosixConsole::showInPlace(std::string_view text) {
  flush();
  std::string line = "\r";
  line.append(text);
  writeAll(STDOUT_FILENO, line);
}

std::string PosixConsole::fromTerminalText(std::string text) const {
  if (codePage_ == 0 || codePage_ == kUtf8) return text;
  const auto converted = convertText(text, kUtf8, codePage_);
  return converted ? converted->text : text;
}

bool PosixConsole::readMore(int timeoutMilliseconds) {
  for (;;) {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {redrawRequestDescriptor(), POLLIN, 0}};
    const nfds_t count = timeoutMilliseconds < 0 && waits[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(waits, count, timeoutMilliseconds);
    if (ready < 0 && errno == EINTR) continue;  // a resize or a stop; its request is in the pipe
    if (ready <= 0) return false;
    if (count == 2 && (waits[1].revents & POLLIN) != 0) {
      drainRedrawRequests();
      if (redrawWanted_) throw RedrawRequest{};
      if ((waits[0].revents & POLLIN) == 0) continue;
    }
    break;
  }
  char chunk[256];
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) throw InputEnded{};
  pending_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::string PosixConsole::readTerminalKey() {
  for (;;) {
    auto decoded = decodeKey(pending_, false);
    if (!decoded && !pending_.empty()) {
      // The start of a sequence: give the terminal a moment to send the rest.
      if (!readMore(kEscapeWaitMilliseconds))
        decoded = decodeKey(pending_, true);
      else
        continue;
    }
    if (!decoded) {
      readMore(-1);
      continue;
    }
    pending_.erase(0, decoded->consumed);
    if (!decoded->key.empty()) return decoded->key;
  }
}

std::string PosixConsole::readFrameKey() {
  if (!terminal_) return readKey();
  redrawWanted_ = true;
  try {
    std::string key = readKey();
    redrawWanted_ = false;
    return key;
  } catch (const RedrawRequest&) {
    redrawWanted_ = false;
    return keys::kRedraw;
  }
}

std::string PosixConsole::readKey() {
  flush();
  endIfEndingSignalHeld();  // an edit that held an ending is done by the time keys are read
  std::string key = terminal_ ? readTerminalKey() : script_->nextKey();
  if (key.size() > 1 && key[0] != keys::kExtendedPrefix) key = fromTerminalText(key);
  return key;
}

std::string PosixConsole::readTerminalLine() {
  // The terminal stays raw: the line is edited here, so that cursor keys move within it and
  // no escape sequence or control byte ever becomes part of it.
  LineEditor editor;
  for (;;) {
    const bool done = editor.apply(readTerminalKey());
    writeAll(STDOUT_FILENO, editor.echo());
    if (done) break;
  }
  writeAll(STDOUT_FILENO, "\n");  // the terminal's own output mode begins the line
  return editor.text();
}

std::string PosixConsole::readTypedLine() {
  endIfEndingSignalHeld();
  flush();
  if (terminal_) return fromTerminalText(readTerminalLine());
  // A script's line is edited by the same keys a person would type.
  const std::string bytes = script_->nextLine();
  const std::string line = editedLine(bytes);
  writeAll(STDOUT_FILENO, line + "\n");  // echo, as a terminal would
  return fromTerminalText(line);
}

ConsoleSize PosixConsole::size() const {
  winsize window{};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
    if (::ioctl(fd, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
      return ConsoleSize{std::min<int>(window.ws_col, kMaxConsoleColumns),
                         std::min<int>(window.ws_row, kMaxConsoleRows)};
    }
  }
  ConsoleSize size;
  if (const auto columns = sizeSetting("COLUMNS", kMaxConsoleColumns)) size.columns = *columns;
  if (const auto rows = sizeSetting("LINES", kMaxConsoleRows)) size.rows = *rows;
  return size;
}

void PosixConsole::suspend() {
  flush();
  if (terminal_) terminal_->leaveRaw();
}

void PosixConsole::resume() {
  if (terminal_) terminal_->enterRaw();
}

namespace {
// Output waits in memory for the next key read, but a long listing goes out in pieces of
// this size: its memory does not grow with the lines printed.
constexpr std::size_t kOutputPiece = 1 << 16;
}  // namespace

void PosixConsole::writeBytes(std::string_view bytes) {
  if (codePage_ == kUtf8) {
    appendShownUtf8(output_, bytes);
  } else if (codePage_ != 0) {
    if (const auto converted = convertText(bytes, codePage_, kUtf8)) {
      appendShownUtf8(output_, converted->text);
    } else {
      output_ += bytes;
    }
  } else {
    output_ += bytes;
  }
  if (output_.size() >= kOutputPiece) flush();
}

void PosixConsole::writeUtf8Bytes(std::string_view bytes) {
  appendShownUtf8(output_, bytes);
  if (output_.size() >= kOutputPiece) flush();
}

void PosixConsole::clearDevice() {
  output_ += "\x1b[2J\x1b[H";
}

}  // namespace vorkal
