// The redirect table: for each of the eighteen routed operations, the runtime's short-name
// version, what restores it, the layer's long-name version and which of them the slot runs.
// Installation at start-up switches every slot to its long-name version when Windows offers
// long names; a long-name version that meets an unsupported service switches its own slot
// back for good.
#pragma once
#include <array>
#include <cstdint>

#include "longname/slot_rules.h"
#include "platform/machine/memory.h"
#include "runtime/routing_table.h"

namespace runtime {
class Runtime;
}

namespace longname {

class DosServices;

// How the last call through the layer's shared record ended, as the operation that made it
// goes on.
enum class ServiceAnswer : uint8_t { done, unsupported, failed };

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

  // The end of a slot's long-name version, by the slot's rule: true when its service call,
  // the last one through the shared record, succeeded; on 7100h the slot goes back for good
  // and its short-name version takes the same arguments; any other code goes to the slot's
  // error variable.
  template <uint8_t Slot, typename... Args>
  bool settle(Args&... args) {
    static_assert(slot_rules[Slot].fall_back == FallBack::short_version);
    const ServiceAnswer answer = answer_by(slot_rules[Slot].error);
    if (answer == ServiceAnswer::unsupported) fall_back<Slot>()(args...);
    return answer == ServiceAnswer::done;
  }
  // Every long-name version starts with its error variable at 0.
  template <uint8_t Slot>
  void clear_error() {
    set_error(slot_rules[Slot].error, 0);
  }
  // How the last call through the shared record ended; a code other than 7100h is left in
  // the rule's error variable.
  ServiceAnswer answer_by(const ErrorRule& rule);
  void set_error(const ErrorRule& rule, uint16_t code);

  // Which path conversions still try the long-filename service (bits 6 and 7 are used).
  uint16_t lfn_conversions = 0;
  // The command tail in the program segment prefix.
  platform::machine::FarPtr command_line{};

 private:
  runtime::Runtime& runtime_;
  DosServices& dos_;
  runtime::RoutingTable short_entry_;
  runtime::RoutingTable saved_entry_;
  runtime::RoutingTable long_versions_;
  std::array<bool, runtime::slot::count> runs_long_{};
};

}  // namespace longname
