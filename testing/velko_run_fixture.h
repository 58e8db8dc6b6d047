// Test support: Velko run end to end in process on machines whose C: drive is one fresh
// temporary directory, with an in-memory screen and scripted keys, and the screen's lines
// found by what they begin with.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "inspector/report_lines.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "platform/machine/transfer_area.h"
#include "platform/pc/machine.h"
#include "testing/fault_injector.h"
#include "testing/interrupt_recorder.h"
#include "testing/psid_image.h"
#include "testing/test_machine.h"

namespace app {

using inspector::Bytes;
using inspector::bytes_of;
using inspector::patched;
using inspector::psid_image;

// The attribute of a text colour on black.
constexpr uint8_t on_black(uint8_t colour) {
  return static_cast<uint8_t>(colour >= 16 ? 0x80 | (colour - 16) : colour);
}

constexpr std::string_view tune_prompt = " Number of new default tune to set (type nothing to cancel): ";

class VelkoRun : public ::testing::Test {
 protected:
  const std::filesystem::path& root() const { return drive_.root(); }

  void write_file(const std::string& name, const Bytes& bytes) {
    drive_.write_file(name, std::string(bytes.begin(), bytes.end()));
  }
  Bytes read_file(const std::string& name) const {
    const std::string bytes = drive_.read_file(name);
    return Bytes(bytes.begin(), bytes.end());
  }

  // Runs Velko on a fresh machine over the same C: drive, with these arguments and keys,
  // after the faults are armed, and records its INT 21h calls. Every run must end with exit
  // code 0 in colour 7 on black.
  void run(const std::vector<std::string>& arguments, const std::string& keys = {},
           const std::vector<platform::InterruptFault>& faults = {}) {
    std::unique_ptr<platform::console::Console> console = platform::console::Console::in_memory(keys);
    platform::machine::MachineConfig config = drive_.config();
    config.arguments = arguments;
    platform::pc::Machine machine(config, *console);
    platform::InterruptRecorder recorder(machine.memory());
    platform::FaultInjector injector;
    machine.install(recorder);
    machine.install(injector);
    for (const platform::InterruptFault& fault : faults) injector.arm(fault);
    recorder.start();
    EXPECT_EQ(run_velko(machine), 0);
    EXPECT_EQ(console->screen().text_colour(), 7);
    EXPECT_EQ(console->screen().background(), 0);
    console_ = std::move(console);
    dos_calls_.clear();
    for (const platform::InterruptRecord& call : recorder.records()) {
      if (call.interrupt == 0x21) dos_calls_.push_back(call.before);
    }
  }

  // The registers of the last run's INT 21h calls as they were made, in order, so that a
  // fault can be aimed at one of them by its number.
  const std::vector<platform::machine::Registers>& dos_calls() const { return dos_calls_; }

  const platform::console::Screen& screen() const { return console_->screen(); }
  // A screen line without its trailing blanks.
  std::string row(int r) const {
    if (!on_screen(r)) return {};
    std::string text = screen().row_text(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Lines that a long text wrapped across, joined, without the trailing blanks.
  std::string rows(int first, int count) const {
    std::string text;
    for (int r = first; r < first + count; ++r) {
      if (on_screen(r)) text += screen().row_text(r);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The first line below the line `above` that starts with the text, if there is one.
  std::optional<int> find_row(std::string_view start, int above = -1) const {
    for (int r = above + 1; r < platform::console::Screen::rows; ++r) {
      if (screen().row_text(r).starts_with(start)) return r;
    }
    return std::nullopt;
  }
  // The same line where the test needs it; -1 and a failure when there is none.
  int row_of(std::string_view start, int above = -1) const {
    if (const std::optional<int> r = find_row(start, above)) return *r;
    ADD_FAILURE() << "no line starts with \"" << start << "\"";
    return -1;
  }
  // The report's last line, which the tune prompt or the closing message follows.
  int report_end() const { return row_of(inspector::report_rows().back().label); }
  // Whether any line of the report is on the screen.
  bool shows_report() const {
    for (const inspector::ReportRow& report_row : inspector::report_rows()) {
      if (find_row(report_row.label)) return true;
    }
    return false;
  }
  uint8_t attribute(int r, int column) const { return on_screen(r) ? screen().at(r, column).attribute : 0; }
  // Every cell of the columns [from, to) of a line has this colour.
  void expect_colour(int r, int from, int to, uint8_t colour) const {
    if (!on_screen(r)) return;
    for (int c = from; c < to; ++c) {
      EXPECT_EQ(attribute(r, c), on_black(colour)) << "row " << r << " column " << c;
    }
  }
  // The line that begins with a report label, its label checked white and its value light
  // magenta; the value without trailing blanks.
  std::string report_value(std::string_view label) const {
    const int r = row_of(label);
    if (r < 0) return {};
    const std::string text = row(r);
    const int from = static_cast<int>(label.size());
    expect_colour(r, 0, from, 15);
    expect_colour(r, from, static_cast<int>(text.size()), 13);
    return text.size() > label.size() ? text.substr(label.size()) : std::string();
  }

  // The attributes of a file as DOS function 4300h gives them, and their change by 4301h,
  // each on a machine of its own.
  uint16_t dos_attributes(const std::string& name) { return attribute_call(0x4300, name, 0).cx; }
  void set_dos_attributes(const std::string& name, uint16_t attributes) {
    EXPECT_FALSE(attribute_call(0x4301, name, attributes).carry());
  }

 private:
  // A line that a search did not find, or one past the screen's edge, is a failure.
  bool on_screen(int r) const {
    if (r >= 0 && r < platform::console::Screen::rows) return true;
    ADD_FAILURE() << "row " << r << " is not on the screen";
    return false;
  }

  platform::machine::Registers attribute_call(uint16_t function, const std::string& name, uint16_t cx) {
    std::unique_ptr<platform::pc::Machine> on_drive = drive_.another_machine();
    on_drive->memory().write_string(platform::machine::transfer_area::first_name, name);
    platform::machine::Registers regs;
    regs.ax = function;
    regs.cx = cx;
    regs.ds = platform::machine::transfer_area::first_name.segment;
    regs.dx = platform::machine::transfer_area::first_name.offset;
    on_drive->int21(regs);
    return regs;
  }

  platform::TestMachine drive_;
  std::unique_ptr<platform::console::Console> console_;
  std::vector<platform::machine::Registers> dos_calls_;
};

}  // namespace app
