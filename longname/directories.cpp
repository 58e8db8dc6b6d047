// Long-name directories and drives. Each slot operation asks the long-filename service
// first; an unsupported answer restores its slot and hands the same call to the runtime.
// Names go to the service whole, with no drive handling, trailing-backslash removal or
// case change.
#include "longname/directories.h"

#include <string>

#include "longname/dos_services.h"
#include "longname/redirect.h"
#include "runtime/runtime.h"
#include "platform/dos/dos_error.h"

namespace longname {

using runtime::LString;
namespace slot = runtime::slot;

namespace {

constexpr uint16_t make_directory = 0x7139;
constexpr uint16_t remove_directory = 0x713A;
constexpr uint16_t change_directory = 0x713B;
constexpr uint16_t current_directory = 0x7147;

}  // namespace

Directories::Directories(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect)
    : runtime_(runtime), dos_(dos), redirect_(redirect) {}

void Directories::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<slot::make_dir>() = [this](const LString& name) { MakeDir(name); };
  long_versions.at<slot::remove_dir>() = [this](const LString& name) { RemoveDir(name); };
  long_versions.at<slot::change_dir>() = [this](const LString& name) { ChangeDir(name); };
  long_versions.at<slot::get_dir>() = [this](uint8_t drive, LString& result, uint16_t capacity) {
    GetDir(drive, result, capacity);
  };
}

template <uint8_t Slot>
void Directories::make_or_remove(uint16_t function, const LString& name) {
  redirect_.clear_error<Slot>();
  dos_.call_dos_with_name(function, name.view());
  redirect_.settle<Slot>(name);
}

void Directories::MakeDir(const LString& name) {
  make_or_remove<slot::make_dir>(make_directory, name);
}

void Directories::RemoveDir(const LString& name) {
  make_or_remove<slot::remove_dir>(remove_directory, name);
}

void Directories::ChangeDir(const LString& name) {
  redirect_.clear_error<slot::change_dir>();
  if (name.size() >= 2 && name[2] == ':') {
    if (!SelectDrive(name[1])) runtime_.set_io_result(code_of(platform::dos::DosError::invalid_drive));
    // A drive alone changes only the current drive; its current directory stays.
    if (name.size() == 2) return;
  }
  // The service runs even after a failed selection, so that its own code, when it fails
  // too, is the one the caller sees.
  dos_.call_dos_with_name(change_directory, name.view());
  redirect_.settle<slot::change_dir>(name);
}

void Directories::GetDir(uint8_t drive, LString& result, uint16_t capacity) {
  redirect_.clear_error<slot::get_dir>();
  // The service writes the path behind a prefix of drive letter, colon and backslash, so
  // the answer is then the whole text.
  const char letter = drive == 0 ? CurrentDriveLetter() : static_cast<char>('@' + drive);
  dos_.registers.set_dl(drive);
  dos_.call_dos_for_answer(current_directory, std::string{letter, ':', '\\'});
  // On failure the caller's text stays exactly as it was.
  if (!redirect_.settle<slot::get_dir>(drive, result, capacity)) return;
  LString text(dos_.route().answer());
  text.truncate(capacity);
  result = text;
}

// The two drive calls raise INT 21h with records of their own and leave the shared one alone.
char Directories::CurrentDriveLetter() {
  platform::machine::Registers regs;
  regs.set_ah(0x19);
  return static_cast<char>('A' + dos_.route().call(regs).al());
}

bool Directories::SelectDrive(char letter) {
  // Clearing bit 5 is the only case folding: a and A both give drive 0.
  const auto drive = static_cast<uint8_t>((static_cast<uint8_t>(letter) & 0xDF) - 'A');
  platform::machine::Registers regs;
  regs.set_ah(0x0E);
  regs.set_dl(drive);
  dos_.route().call(regs);
  // A letter that names no drive leaves the current drive as it was.
  return static_cast<uint8_t>(CurrentDriveLetter() - 'A') == drive;
}

}  // namespace longname
