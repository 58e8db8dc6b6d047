/*
 * Each call follows one path: the input is copied into a fixed region of the transfer area, the
 * matching register pair is pointed at it, and the interrupt is raised on a copy of the caller's
 * registers. Results come back in the returned registers and, for some services, in the answer,
 * record or data region. Those regions are shared by all calls, so an answer or record has to be
 * read before another call overwrites it. An error shows as the carry flag in the returned
 * registers and is left to the caller.
 */
#include "runtime/dos_route.h"

#include <algorithm>

#include "platform/pc/machine.h"
#include "platform/machine/transfer_area.h"

namespace runtime {

using platform::machine::Registers;
namespace area = platform::machine::transfer_area;
// Callers size their pieces by the header's constant, so the build stops if it and the real data
// area ever differ.
static_assert(DosRoute::largest_piece == area::data_size);

namespace {

constexpr size_t longest_text = 255;  // a region holds the characters and the zero
constexpr uint16_t windows_version_query = 0x160A;

}  // namespace

Registers DosRoute::registers(uint16_t function) {
  Registers regs;
  regs.ax = function;
  regs.ds = area::segment;
  regs.es = area::segment;
  return regs;
}

Registers DosRoute::call(Registers regs) {
  machine_.int21(regs);
  return regs;
}

Registers DosRoute::call_with_name(Registers regs, std::string_view name) {
  machine_.memory().write_string(area::first_name, name.substr(0, longest_text));
  regs.ds = area::first_name.segment;
  regs.dx = area::first_name.offset;
  return call(regs);
}

Registers DosRoute::call_with_path(Registers regs, std::string_view path) {
  // A path uses the same region as a first name, so one call cannot carry both.
  machine_.memory().write_string(area::first_name, path.substr(0, longest_text));
  regs.ds = area::first_name.segment;
  regs.si = area::first_name.offset;
  return call(regs);
}

Registers DosRoute::call_with_names(Registers regs, std::string_view name,
                                              std::string_view second_name) {
  // Stored before the first name because call_with_name raises the interrupt; the two regions are
  // separate, so neither copy disturbs the other.
  machine_.memory().write_string(area::second_name, second_name.substr(0, longest_text));
  regs.es = area::second_name.segment;
  regs.di = area::second_name.offset;
  return call_with_name(regs, name);
}

Registers DosRoute::call_for_answer(Registers regs, std::string_view prefix) {
  const std::string_view kept = prefix.substr(0, longest_text);
  machine_.memory().write_block(
      area::answer, std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
  regs.ds = area::answer.segment;
  // The service writes right behind the prefix, so the two read as one string. With "C:\" SI is
  // the area's offset plus 3, and a reply of "SUB" makes answer() give "C:\SUB".
  regs.si = static_cast<uint16_t>(area::answer.offset + kept.size());
  return call(regs);
}

Registers DosRoute::call_with_path_for_answer(Registers regs,
                                                        std::string_view path) {
  regs.es = area::answer.segment;
  regs.di = area::answer.offset;
  return call_with_path(regs, path);
}

std::string DosRoute::answer() const {
  return machine_.memory().read_string(area::answer, longest_text);
}

Registers DosRoute::call_with_record(Registers regs) {
  regs.ds = area::record.segment;
  regs.dx = area::record.offset;
  return call(regs);
}

Registers DosRoute::call_with_record_input(Registers regs,
                                                     std::span<const uint8_t> bytes) {
  machine_.memory().write_block(area::record, bytes);
  regs.ds = area::record.segment;
  regs.si = area::record.offset;
  return call(regs);
}

void DosRoute::read_record(std::span<uint8_t> into) const {
  machine_.memory().read_block(area::record, into);
}

Registers DosRoute::call_reading(Registers regs, std::span<uint8_t> into) {
  // The limit is applied before the narrowing to 16 bits: a span of 65536 bytes would otherwise
  // become a count of 0, but gives 0xFC00.
  const auto count = static_cast<uint16_t>(std::min<size_t>(into.size(), largest_piece));
  regs.cx = count;
  regs.ds = area::data.segment;
  regs.dx = area::data.offset;
  regs = call(regs);
  // With carry set AX holds an error code, not a count, so nothing is copied. Otherwise only the
  // reported bytes are: 6 asked and 2 read changes the first 2 and leaves the rest of the span as
  // it was.
  if (!regs.carry()) machine_.memory().read_block(area::data, into.first(std::min(regs.ax, count)));
  return regs;
}

Registers DosRoute::call_writing(Registers regs,
                                           std::span<const uint8_t> bytes) {
  // Bytes beyond the limit are not sent. The caller compares AX with its own size to learn how
  // much went out.
  const auto count = static_cast<uint16_t>(std::min<size_t>(bytes.size(), largest_piece));
  machine_.memory().write_block(area::data, bytes.first(count));
  regs.cx = count;
  regs.ds = area::data.segment;
  regs.dx = area::data.offset;
  return call(regs);
}

Registers DosRoute::windows_query() {
  // The query passes no pointer, so the registers do not start at the transfer area as those of
  // registers() do.
  Registers regs;
  regs.ax = windows_version_query;
  machine_.int2f(regs);
  return regs;
}

}  // namespace runtime
