// The redirect table: for each of the eighteen routed operations, the runtime's short-name
// version, what restores it, the layer's long-name version and which of them the slot runs.
// Installation at start-up switches every slot to its long-name version when Windows offers
// long names; a long-name version that meets an unsupported service switches its own slot
// back for good.
#pragma once
#include <array>
#include <cstdint>

#include "platform/machine/memory.h"
#include "runtime/routing_table.h"

namespace runtime {
class Runtime;
}

namespace longname {

class DosServices;

class Redirect {
 public:
  Redirect(runtime::Runtime& runtime, DosServices& dos);

  // The layer's long-name versions, filled in by its parts before installation; a slot
  // without one keeps the short-name version.
  runtime::RoutingTable& long_versions() { return long_versions_; }
  // The runtime's own operations, as found at start-up.
  const runtime::RoutingTable& short_entry() const { return short_entry_; }

  void save_short_entries();
  bool windows_has_long_names();
  void install_all();
  void install_slot(uint8_t slot_number);
  void restore_slot(uint8_t slot_number);
  // For a long-name version whose service answered that it is unsupported: switches the
  // slot back for good and gives its short-name version, which then takes the same call.
  template <uint8_t Slot>
  const auto& fall_back() {
    restore_slot(Slot);
    return short_entry_.at<Slot>();
  }
  bool runs_long_version(uint8_t slot_number) const {
    return slot_number < runtime::slot::count && runs_long_[slot_number];
  }

  // Which path conversions still try the long-filename service (bits 6 and 7 are used).
  uint16_t lfn_conversions = 0;
  // The command tail in the program segment prefix.
  platform::FarPtr command_line{};

 private:
  runtime::Runtime& runtime_;
  DosServices& dos_;
  runtime::RoutingTable short_entry_;
  runtime::RoutingTable saved_entry_;
  runtime::RoutingTable long_versions_;
  std::array<bool, runtime::slot::count> runs_long_{};
};

}  // namespace longname
