// The console over a device: the screen model decides what every write does, the device
// shows it, and the line editor takes its keys from a key source. A second device may keep
// a transcript beside it.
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
  uint32_t lines_read() const override { return lines_read_; }

  const Screen& screen() const override { return screen_; }

 protected:
  OutputDevice& device() { return *device_; }
  void flush();
  // From here the screen is shown on `view` as well, which is first brought up to what the
  // screen shows now. The device so far goes on as a transcript: it gets a typed line once
  // it is edited, as it would from a pipe, where the view echoes each key as it comes.
  void show_also_on(std::unique_ptr<OutputDevice> view);

 private:
  // `echo`: the text is a typed key's echo, which the screen's device alone shows; what the
  // program writes reaches the transcript too.
  void put(std::string_view cp437_text, bool echo);
  void control(uint8_t code, bool echo);
  void show(std::string_view glyphs, bool echo);
  template <typename Event>
  void to_devices(bool with_transcript, const Event& event) {
    event(*device_);
    if (with_transcript && transcript_) event(*transcript_);
  }
  void paint();
  void transcribe(std::string_view line, int column);
  std::string edit_line();
  void typed(uint8_t code) override { put(std::string_view(reinterpret_cast<const char*>(&code), 1), true); }
  void erased() override;

  Screen screen_;
  std::unique_ptr<OutputDevice> device_;
  std::unique_ptr<OutputDevice> transcript_;  // none unless the screen is shown elsewhere too
  std::unique_ptr<keys::KeySource> keys_;
  bool break_check_ = true;
  uint32_t lines_read_ = 0;
};

}  // namespace platform::console
