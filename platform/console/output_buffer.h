// Output to a host file descriptor gathered into large pieces, so that a whole screen costs
// a few write calls.
#pragma once
#include <string>
#include <string_view>

namespace platform::console {

// Writes every byte unless the descriptor refuses them; safe in a signal handler.
void write_all(int fd, std::string_view bytes) noexcept;

class OutputBuffer {
 public:
  explicit OutputBuffer(int fd);
  ~OutputBuffer() { flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void append(std::string_view bytes);
  void append(char byte) { append(std::string_view(&byte, 1)); }
  // Code page 437 codes, each as its UTF-8 glyph.
  void append_glyphs(std::string_view codes);
  // Writes out what is held; a descriptor that refuses output loses it, as a screen that
  // is gone would.
  void flush();
  int fd() const { return fd_; }

 private:
  static constexpr size_t piece = 8192;
  static constexpr size_t first_room = 1024;

  int fd_;
  std::string pending_;
};

}  // namespace platform::console
