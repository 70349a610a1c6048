#include "platform/console_windows.h"

#include <windows.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/control_handler_windows.h"
#include "platform/display_text.h"
#include "platform/environment.h"
#include "platform/input_ended.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/line_editor.h"
#include "platform/windows_text_windows.h"

namespace vorkal {

namespace {

// The console's own modes and code pages, given back by the control handler as well as by
// the destructor.
HANDLE inputHandle = INVALID_HANDLE_VALUE;
DWORD savedInputMode = 0;
UINT savedOutputCodePage = 0;
UINT savedInputCodePage = 0;

void restoreSavedConsole() {
  ::SetConsoleMode(inputHandle, savedInputMode);
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
  if (savedInputCodePage != 0) ::SetConsoleCP(savedInputCodePage);
}

HANDLE outputHandle() {
  return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

bool isConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

void writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!::WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

std::optional<int> sizeSetting(const char* name, int limit) {
  const auto text = environmentVariable(name);
  return text ? consoleDimension(*text, limit) : std::nullopt;
}

// The scan code of a cursor or editing key, by its virtual key code.
std::optional<int> scanCodeOfVirtualKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_HOME:
      return keys::kHome;
    case VK_UP:
      return keys::kUp;
    case VK_PRIOR:
      return keys::kPageUp;
    case VK_LEFT:
      return keys::kLeft;
    case VK_RIGHT:
      return keys::kRight;
    case VK_END:
      return keys::kEnd;
    case VK_DOWN:
      return keys::kDown;
    case VK_NEXT:
      return keys::kPageDown;
    case VK_INSERT:
      return keys::kInsert;
    case VK_DELETE:
      return keys::kDelete;
    default:
      return std::nullopt;
  }
}

// The extended key of a key event that gives no character, by its virtual key code, or by
// its scan code when the terminal under the console sent none (some send Home and End so).
std::optional<int> extendedScanCode(const KEY_EVENT_RECORD& key) {
  if (key.uChar.UnicodeChar != 0) return std::nullopt;
  if (const auto byVirtualKey = scanCodeOfVirtualKey(key.wVirtualKeyCode)) return byVirtualKey;
  const int scanCode = key.wVirtualScanCode;
  const bool cursorKey = scanCode == keys::kHome || scanCode == keys::kEnd ||
                         (scanCode >= keys::kUp && scanCode <= keys::kDelete && scanCode != 74 &&
                          scanCode != 76 && scanCode != 78);
  if (key.wVirtualKeyCode == 0 && cursorKey) return scanCode;
  return std::nullopt;
}

}  // namespace

struct WindowsConsole::Window {
  HANDLE input;
  wchar_t highSurrogate = 0;  ///< the first half of a character typed as two events

  explicit Window(HANDLE handle) : input(handle) {
    inputHandle = handle;
    ::GetConsoleMode(handle, &savedInputMode);
    savedOutputCodePage = ::GetConsoleOutputCP();
    savedInputCodePage = ::GetConsoleCP();
    setConsoleRestoreHook(restoreSavedConsole);
    enterKeys();
  }
  // Keys left unread at the end are dropped, so that they do not reach the command prompt.
  ~Window() {
    setConsoleRestoreHook(nullptr);
    ::FlushConsoleInputBuffer(input);
    restoreSavedConsole();
  }
  // Single keys as key events: no line input, no echo, and no terminal sequences in place of
  // the cursor keys. Ctrl-C stays a signal. A change of the buffer's size is an event too,
  // so that a frame follows it at once.
  void enterKeys() {
    DWORD mode = savedInputMode | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    mode &= ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    mode &= ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT);
    ::SetConsoleMode(input, mode);
  }
  void enterLines() {
    ::SetConsoleMode(
        input, savedInputMode | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  }
  void leave() { ::SetConsoleMode(input, savedInputMode); }
};

WindowsConsole::WindowsConsole() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (isConsole(input)) {
    window_ = std::make_unique<Window>(input);
  } else {
    script_ = std::make_unique<InputScript>([input](std::string& buffer) {
      char chunk[4096];
      DWORD got = 0;
      // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: the input has ended.
      if (!::ReadFile(input, chunk, sizeof chunk, &got, nullptr) || got == 0) return false;
      buffer.append(chunk, got);
      return true;
    });
  }
}

WindowsConsole::~WindowsConsole() {
  flush();
}

void WindowsConsole::flush() {
  writeAll(outputHandle(), output_);
  output_.clear();
}

bool WindowsConsole::isWatched() const {
  return window_ != nullptr && isConsole(outputHandle());
}

void WindowsConsole::showInPlace(std::string_view text) {
  flush();
  std::string line = "\r";
  line.append(text);
  writeAll(outputHandle(), line);
}

void WindowsConsole::setCodePage(int codePage) {
  codePage_ = codePage;
  if (window_ && codePage > 0) {
    // Table bytes then reach the window as they are, and typed text arrives in them.
    flush();
    ::SetConsoleOutputCP(static_cast<UINT>(codePage));
    ::SetConsoleCP(static_cast<UINT>(codePage));
  }
}

std::string WindowsConsole::typedText(std::wstring_view text) const {
  const UINT codePage = codePage_ > 0 ? static_cast<UINT>(codePage_) : ::GetConsoleCP();
  return narrowText(text, codePage);
}

std::string WindowsConsole::readWindowKey() {
  for (;;) {
    if (!pendingKeys_.empty()) {
      std::string key = std::move(pendingKeys_.front());
      pendingKeys_.pop_front();
      return key;
    }
    // Blocks until the window has an input event: key presses, mouse moves, focus changes.
    if (::WaitForSingleObject(window_->input, INFINITE) != WAIT_OBJECT_0) {
      throw InputEnded{};
    }
    INPUT_RECORD records[16];
    DWORD got = 0;
    if (!::ReadConsoleInputW(window_->input, records, 16, &got)) {
      throw InputEnded{};
    }
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        pendingKeys_.push_back(keys::kRedraw);  // only a frame key's wait keeps it
        continue;
      }
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      if (!key.bKeyDown) continue;
      std::string text;
      if (const auto scanCode = extendedScanCode(key)) {
        text = keys::extended(*scanCode);
      } else {
        const wchar_t c = key.uChar.UnicodeChar;
        if (c == 0) continue;  // Shift, Ctrl, a function key
        if (c >= 0xD800 && c <= 0xDBFF) {
          window_->highSurrogate = c;
          continue;
        }
        if (c == L'\r' || c == L'\n') {
          text = keys::kEnter;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
          const wchar_t pair[2] = {window_->highSurrogate, c};
          text = typedText(std::wstring_view(pair, 2));
        } else {
          text = typedText(std::wstring_view(&c, 1));
        }
        window_->highSurrogate = 0;
      }
      for (WORD n = 0; n < std::max<WORD>(key.wRepeatCount, 1); ++n) pendingKeys_.push_back(text);
    }
  }
}

std::string WindowsConsole::scriptText(std::string text) const {
  // A script is UTF-8, as a terminal sends typed text, so one script gives the same
  // answers here as on Linux.
  if (codePage_ == 0 || codePage_ == kUtf8CodePageNumber) return text;
  const auto converted = convertText(text, kUtf8CodePageNumber, codePage_);
  return converted ? converted->text : text;
}

std::string WindowsConsole::readFrameKey() {
  flush();
  if (window_) return readWindowKey();
  return readKey();
}

std::string WindowsConsole::readKey() {
  flush();
  if (window_) {
    for (;;) {
      std::string key = readWindowKey();
      if (key != keys::kRedraw) return key;
    }
  }
  std::string key = script_->nextKey();
  if (key.size() > 1 && key[0] != keys::kExtendedPrefix) key = scriptText(std::move(key));
  return key;
}

std::string WindowsConsole::readWindowLine() {
  // Keys read ahead in single-key mode begin the line (and may end it).
  std::string line;
  while (!pendingKeys_.empty()) {
    std::string key = std::move(pendingKeys_.front());
    pendingKeys_.pop_front();
    if (key == keys::kEnter) {
      writeAll(outputHandle(), line + "\n");
      return line;
    }
    if (key.size() == 2 && key[0] == keys::kExtendedPrefix) continue;
    line += key;
  }
  if (!line.empty()) writeAll(outputHandle(), line);
  window_->enterLines();
  std::wstring typed;
  for (;;) {
    wchar_t chunk[256];
    DWORD got = 0;
    if (!::ReadConsoleW(window_->input, chunk, 256, &got, nullptr) || got == 0) {
      window_->enterKeys();
      throw InputEnded{};
    }
    typed.append(chunk, got);
    const auto end = typed.find_first_of(L"\r\n");
    if (end != std::wstring::npos) {
      typed.resize(end);
      break;
    }
  }
  window_->enterKeys();
  // The window edits the line itself; a control character typed into it (Ctrl-A, Tab) is
  // no part of any answer.
  std::erase_if(typed, [](wchar_t c) { return c < 0x20 || c == 0x7F; });
  return line + typedText(typed);
}

std::string WindowsConsole::readTypedLine() {
  flush();
  if (window_) return readWindowLine();
  // A script's line is edited by the same keys a person would type.
  const std::string bytes = script_->nextLine();
  const std::string line = editedLine(bytes);
  writeAll(outputHandle(), line + "\n");  // echo, as a console would
  return scriptText(line);
}

ConsoleSize WindowsConsole::size() const {
  // Read at every frame: a console window that changes its size sends no event that
  // reaches a program under every system (wine sends none).
  for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(stream), &info)) {
      const int columns = info.srWindow.Right - info.srWindow.Left + 1;
      const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
      if (columns > 0 && rows > 0) {
        return ConsoleSize{std::min(columns, kMaxConsoleColumns), std::min(rows, kMaxConsoleRows)};
      }
    }
  }
  ConsoleSize size;
  if (const auto columns = sizeSetting("COLUMNS", kMaxConsoleColumns)) size.columns = *columns;
  if (const auto rows = sizeSetting("LINES", kMaxConsoleRows)) size.rows = *rows;
  return size;
}

void WindowsConsole::suspend() {
  flush();
  if (window_) window_->leave();
}

void WindowsConsole::resume() {
  if (window_) window_->enterKeys();
}

void WindowsConsole::writeBytes(std::string_view bytes) {
  // Output waits in memory for the next key read, but a long listing goes out in pieces of
  // 64 KiB: its memory does not grow with the lines printed.
  constexpr std::size_t kOutputPiece = 1 << 16;
  output_ += bytes;
  if (output_.size() >= kOutputPiece) flush();
}

void WindowsConsole::writeUtf8Bytes(std::string_view bytes) {
  const HANDLE out = outputHandle();
  if (!isConsole(out)) {
    output_ += bytes;
    return;
  }
  // The window shows UTF-8 text whatever its code page, as UTF-16.
  flush();
  const std::wstring wide = wideText(bytes, CP_UTF8);
  DWORD written = 0;
  ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void WindowsConsole::clearDevice() {
  const HANDLE out = outputHandle();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!isConsole(out) || !::GetConsoleScreenBufferInfo(out, &info)) {
    output_ += "\x1b[2J\x1b[H";  // as the Linux build writes to a pipe or a file
    return;
  }
  // What `cls` does: the whole buffer blank, the cursor at its top left.
  flush();
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD written = 0;
  ::FillConsoleOutputCharacterW(out, L' ', cells, home, &written);
  ::FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
  ::SetConsoleCursorPosition(out, home);
}

}  // namespace vorkal
