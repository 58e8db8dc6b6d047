// The console over a device: the screen model decides what every write does, the device
// shows it, and the line editor takes its keys from a key source.
#pragma once
#include <memory>

#include "platform/console/console.h"
#include "platform/console/output_device.h"
#include "platform/keys/key_source.h"
#include "platform/keys/line_editor.h"

namespace platform::console {

class ScreenConsole : public Console, private keys::LineEcho {
 public:
  ScreenConsole(std::unique_ptr<OutputDevice> device, std::unique_ptr<keys::KeySource> keys);
  ~ScreenConsole() override;

  void set_text_colour(uint8_t colour) override { screen_.set_text_colour(colour); }
  void set_background(uint8_t colour) override { screen_.set_background(colour); }
  void clear_screen() override;
  void write(std::string_view cp437_text) override;
  void end_line() override;
  std::string read_line() override;
  void set_break_check(bool on) override { break_check_ = on; }

  bool break_check() const override { return break_check_; }

  const Screen& screen() const override { return screen_; }

 protected:
  OutputDevice& device() { return *device_; }

 private:
  void control(uint8_t code);
  void show(std::string_view glyphs);
  std::string edit_line();
  void typed(uint8_t code) override {
    write(std::string_view(reinterpret_cast<const char*>(&code), 1));
  }
  void erased() override;

  Screen screen_;
  std::unique_ptr<OutputDevice> device_;
  std::unique_ptr<keys::KeySource> keys_;
  bool break_check_ = true;
};

}  // namespace platform::console
