// The faults that a test arms, at the interrupt entry or at the host calls: each hits the
// next `times` calls that it matches (0: every one from then on) and is gone after its last.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

template <typename Fault>
class ArmedFaults {
 public:
  void arm(const Fault& fault) { faults_.push_back(fault); }
  // The faults that have not hit all their calls yet.
  size_t size() const { return faults_.size(); }

  // The first fault that hits a call, counted off. `hits` may change a fault it lets pass,
  // as one that waits for a later call counts this one.
  template <typename Hits>
  std::optional<Fault> take(Hits&& hits) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
      if (!hits(*it)) continue;
      const Fault fault = *it;
      if (it->times == 1) {
        faults_.erase(it);
      } else if (it->times > 1) {
        --it->times;
      }
      return fault;
    }
    return std::nullopt;
  }

 private:
  std::vector<Fault> faults_;
};

}  // namespace platform
