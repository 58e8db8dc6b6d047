// The console's line editor: which keys a typed line takes and what each does to it.
// The console shows the effects through the echo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::keys {

class LineEcho {
 public:
  virtual ~LineEcho() = default;
  virtual void typed(uint8_t code) = 0;  // a character joined the line
  virtual void erased() = 0;             // the last character left it
};

class LineEditor {
 public:
  static constexpr size_t capacity = 126;

  explicit LineEditor(LineEcho& echo) : echo_(echo) {}

  // Applies one key; returns true when it ends the line (Enter).
  bool key(uint8_t code);
  const std::string& line() const { return line_; }

 private:
  void erase_one();

  LineEcho& echo_;
  std::string line_;
};

}  // namespace platform::keys
