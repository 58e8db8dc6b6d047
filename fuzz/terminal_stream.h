// What a terminal receives from the console's terminal device, captured in memory, and the
// check that it holds no control sequence but the device's own colour, clear and cursor
// sequences and the four codes the screen acts on: bell, backspace, line feed and return.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// An in-memory file that a terminal device writes into; taken and emptied after each run.
class TerminalCapture {
 public:
  TerminalCapture() : fd_(::memfd_create("velko-terminal", 0)) {
    if (fd_ < 0) std::abort();
  }
  ~TerminalCapture() { ::close(fd_); }
  TerminalCapture(const TerminalCapture&) = delete;
  TerminalCapture& operator=(const TerminalCapture&) = delete;

  int fd() const { return fd_; }

  std::string take() {
    std::string bytes;
    char chunk[4096];
    ::lseek(fd_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd_, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
    if (::ftruncate(fd_, 0) != 0) std::abort();
    ::lseek(fd_, 0, SEEK_SET);
    return bytes;
  }

 private:
  int fd_;
};

namespace detail {

// The length of the device's own escape sequence at the start of the text, or 0 when the
// text does not begin with one: ESC [ 0 ; (3|9)c ; 4c [; 5] m, ESC [ 2 J, ESC [ H, ESC [ A
// and ESC [ 80 G.
inline size_t device_sequence(std::string_view s) {
  for (std::string_view fixed : {"\x1b[2J", "\x1b[H", "\x1b[A", "\x1b[80G"}) {
    if (s.starts_with(fixed)) return fixed.size();
  }
  const auto colour_digit = [](char c) { return c >= '0' && c <= '7'; };
  if (s.size() < 10 || !s.starts_with("\x1b[0;") || (s[4] != '3' && s[4] != '9') ||
      !colour_digit(s[5]) || s.substr(6, 2) != ";4" || !colour_digit(s[8])) {
    return 0;
  }
  if (s[9] == 'm') return 10;
  return s.substr(9).starts_with(";5m") ? 12 : 0;
}

// The code point of the UTF-8 sequence at the start of the text and its length; nullopt for
// malformed, overlong or surrogate forms.
inline std::optional<std::pair<char32_t, size_t>> utf8_at(std::string_view s) {
  const auto b = [&s](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = b(0);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                      : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  if (length == 0 || s.size() < length) return std::nullopt;
  char32_t c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
  for (size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | static_cast<char32_t>(b(i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
  return std::pair{c, length};
}

}  // namespace detail

// The offset of the first byte that would reach the terminal as a control of its own, or
// nullopt when there is none.
inline std::optional<size_t> first_foreign_control(std::string_view stream) {
  size_t at = 0;
  while (at < stream.size()) {
    if (stream[at] == '\x1b') {
      const size_t n = detail::device_sequence(stream.substr(at));
      if (n == 0) return at;
      at += n;
      continue;
    }
    const auto code = detail::utf8_at(stream.substr(at));
    if (!code) return at;
    const char32_t c = code->first;
    const bool screen_control = c == 7 || c == 8 || c == 10 || c == 13;
    if ((c < 0x20 && !screen_control) || (c >= 0x7F && c < 0xA0)) return at;
    at += code->second;
  }
  return std::nullopt;
}

}  // namespace fuzz
