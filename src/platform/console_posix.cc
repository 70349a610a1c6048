#include "platform/console_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/input_script.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "platform/signals_posix.h"

namespace vorkal {

namespace {

constexpr int kUtf8 = 65001;

// Appends UTF-8 `text` with every C1 control (U+0080 to U+009F, bytes C2 80 to C2 9F) shown
// as '?'. Table text reaches the terminal through here, and a code page that encodes these
// controls (GB18030) could otherwise start an escape sequence; the C0 controls are marked
// before printing, where the column widths are counted.
void appendWithoutC1Controls(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += '?';
      ++i;
    } else {
      out += text[i];
    }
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
  if (timeoutMilliseconds >= 0) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, timeoutMilliseconds) <= 0) return false;
  }
  char chunk[256];
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) throw ProgramEnd{3, "input ended"};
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

std::string PosixConsole::readKey() {
  flush();
  endIfEndingSignalHeld();  // an edit that held an ending is done by the time keys are read
  std::string key = terminal_ ? readTerminalKey() : script_->nextKey();
  if (key.size() > 1 && key[0] != keys::kExtendedPrefix) key = fromTerminalText(key);
  return key;
}

std::string PosixConsole::readTerminalLine() {
  // Typed ahead in raw mode: those bytes begin the line (and may end it).
  std::string line;
  for (;;) {
    const auto end = pending_.find_first_of("\r\n");
    if (end != std::string::npos) {
      line += pending_.substr(0, end);
      writeAll(STDOUT_FILENO, pending_.substr(0, end) + "\n");
      pending_.erase(0, end + 1);
      break;
    }
    if (!pending_.empty()) writeAll(STDOUT_FILENO, pending_);
    line += pending_;
    pending_.clear();
    char chunk[256];
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      terminal_->enterRaw();
      throw ProgramEnd{3, "input ended"};
    }
    // The terminal echoes in canonical mode; keep only what follows the line end. Keys
    // that came while the terminal was still raw arrive as they are, Enter as CR.
    const std::string_view bytes(chunk, static_cast<std::size_t>(got));
    const auto lineEnd = bytes.find_first_of("\r\n");
    line += bytes.substr(0, lineEnd);
    if (lineEnd != std::string_view::npos) {
      pending_ += bytes.substr(lineEnd + 1);
      break;
    }
  }
  terminal_->enterRaw();
  return line;
}

std::string PosixConsole::readTypedLine() {
  endIfEndingSignalHeld();
  std::string line;
  if (terminal_) {
    // Echo and line editing are on before the prompt shows: an answer typed as soon as it
    // appears is read as a line.
    terminal_->leaveRaw();
    flush();
    line = readTerminalLine();
  } else {
    flush();
    line = script_->nextLine();
    writeAll(STDOUT_FILENO, line + "\n");  // echo, as a terminal would
  }
  return fromTerminalText(std::move(line));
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
  if (codePage_ != 0 && codePage_ != kUtf8) {
    if (const auto converted = convertText(bytes, codePage_, kUtf8)) {
      appendWithoutC1Controls(output_, converted->text);
    } else {
      output_ += bytes;
    }
  } else {
    output_ += bytes;
  }
  if (output_.size() >= kOutputPiece) flush();
}

void PosixConsole::clearDevice() {
  output_ += "\x1b[2J\x1b[H";
}

}  // namespace vorkal
