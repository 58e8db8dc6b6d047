/*
 * Reads and sets a file's attributes and last-write time through the DOS long-name calls, once
 * add_long_versions has put these operations in the routing table. Each of the four clears its
 * slot's error, loads the shared registers, makes its call and ends with settle, which reports a
 * failure or falls back to the short version. Attributes and a new time go by file name; reading
 * the time needs an open handle and two calls, one for the raw time and one to convert it.
 */
#include "longname/attributes.h"

#include <numeric>
#include <span>

#include "longname/dos_services.h"
#include "longname/redirect.h"
#include "runtime/runtime.h"

namespace longname {

using runtime::RecordRef;
namespace slot = runtime::slot;

namespace {

constexpr uint16_t attributes_and_time = 0x7143;
constexpr uint8_t get_attributes = 0;
constexpr uint8_t set_attributes = 1;
constexpr uint8_t set_write_time = 3;
constexpr uint16_t information_by_handle = 0x71A6;
constexpr uint16_t file_time_to_dos_time = 0x71A7;
// Behind the attributes, the creation time and the last-access time.
constexpr uint16_t write_time_offset = 0x14;

// Eight bytes, the lowest first.
uint64_t write_time_of(const FileInformation& info) {
  const auto bytes = std::span(info).subspan<write_time_offset, 8>();
  // Going from the last byte to the first puts the highest byte on top: bytes 01 02 and six zeros
  // give 0x0201. The start value is 64 bits wide because it sets the type of the running total.
  return std::accumulate(bytes.rbegin(), bytes.rend(), uint64_t{0},
                         [](uint64_t time, uint8_t byte) { return (time << 8) | byte; });
}

}  // namespace

Attributes::Attributes(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect)
    : runtime_(runtime), dos_(dos), redirect_(redirect) {}

// The table's entries capture this object's address, so it must stay in place for as long as the
// table is used.
void Attributes::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<slot::get_file_attr>() = [this](RecordRef f, uint16_t& a) { GetFileAttr(f, a); };
  long_versions.at<slot::set_file_attr>() = [this](RecordRef f, uint16_t a) { SetFileAttr(f, a); };
  long_versions.at<slot::get_file_time>() = [this](RecordRef f, uint32_t& t) { GetFileTime(f, t); };
  long_versions.at<slot::set_file_time>() = [this](RecordRef f, uint32_t t) { SetFileTime(f, t); };
}

void Attributes::GetFileAttr(RecordRef file, uint16_t& attributes) {
  redirect_.clear_error<slot::get_file_attr>();
  attributes = 0;
  dos_.registers.set_bl(get_attributes);
  dos_.call_dos_with_record_name(attributes_and_time, file);
  // CX is taken only when settle answers true. Otherwise attributes keeps the 0 from above or what
  // the fall-back stored in it.
  if (redirect_.settle<slot::get_file_attr>(file, attributes)) attributes = dos_.registers.cx;
}

void Attributes::SetFileAttr(RecordRef file, uint16_t attributes) {
  redirect_.clear_error<slot::set_file_attr>();
  dos_.registers.set_bl(set_attributes);
  dos_.registers.cx = attributes;
  dos_.call_dos_with_record_name(attributes_and_time, file);
  redirect_.settle<slot::set_file_attr>(file, attributes);
}

void Attributes::SetFileTime(RecordRef file, uint32_t time) {
  redirect_.clear_error<slot::set_file_time>();
  // The packed stamp has the date in its high half and the clock time in its low half: 0x12345678
  // puts 0x1234 in DI and 0x5678 in CX.
  dos_.registers.di = static_cast<uint16_t>(time >> 16);
  dos_.registers.cx = static_cast<uint16_t>(time);
  dos_.registers.set_bl(set_write_time);
  dos_.call_dos_with_record_name(attributes_and_time, file);
  redirect_.settle<slot::set_file_time>(file, time);
}

// The conversion runs only after the information came; either call's answer settles the slot.
void Attributes::GetFileTime(RecordRef file, uint32_t& time) {
  redirect_.clear_error<slot::get_file_time>();
  time = 0;
  FileInformation info{};
  // If either call fails, time is still the 0 set above, since FileTimeToDosTime writes it only on
  // success.
  if (GetFileInfo(file.handle, info) == 0) FileTimeToDosTime(write_time_of(info), time);
  redirect_.settle<slot::get_file_time>(file, time);
}

uint16_t Attributes::GetFileInfo(uint16_t handle, FileInformation& info) {
  dos_.registers.bx = handle;
  if (!dos_.call_dos_with_record(information_by_handle)) return dos_.registers.ax;
  dos_.route().read_record(info);
  return 0;
}

uint16_t Attributes::FileTimeToDosTime(uint64_t file_time, uint32_t& time) {
  // The 64-bit time, least significant byte first.
  std::array<uint8_t, sizeof(uint64_t)> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(file_time >> (8 * i));
  dos_.registers.set_bl(0);
  if (!dos_.call_dos_with_record_input(file_time_to_dos_time, bytes)) return dos_.registers.ax;
  // DX holds the date and CX the clock time, packed the way SetFileTime takes them. DX is widened
  // first so that the shift keeps its top bit.
  time = (uint32_t{dos_.registers.dx} << 16) | dos_.registers.cx;
  return 0;
}

}  // namespace longname
