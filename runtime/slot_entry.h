// What a slot holds, a slot of the routing table or a driver slot of a text record: the
// version a call of the slot runs, with what that version keeps (the runtime or the layer
// it belongs to, a reference or two). It is copied as plain bytes, as a DOS runtime copies
// the address in a slot, so that saving, replacing and restoring entries costs no more than
// copying them.
#pragma once
#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace runtime {

template <typename Signature>
class SlotEntry;

template <typename Result, typename... Args>
class SlotEntry<Result(Args...)> {
 public:
  SlotEntry() = default;
  SlotEntry(std::nullptr_t) {}  // an empty slot, which nothing may call

  // A version that keeps no more than two pointers' worth, and nothing that copying as
  // bytes would not copy, and that a call leaves as it is. Not explicit: a slot is set from
  // its version.
  template <typename Version>
    requires(!std::same_as<std::remove_cvref_t<Version>, SlotEntry> && std::is_invocable_r_v<Result, const Version&, Args...>)
  SlotEntry(Version version) {
    static_assert(std::is_trivially_copyable_v<Version> && std::is_trivially_destructible_v<Version>,
                  "a slot's version keeps only what copying its bytes copies");
    static_assert(sizeof(Version) <= sizeof(kept_) && alignof(Version) <= alignof(void*),
                  "a slot's version keeps no more than two pointers");
    ::new (static_cast<void*>(kept_)) Version(version);
    call_ = [](const std::byte* kept, Args... args) -> Result {
      return (*std::launder(reinterpret_cast<const Version*>(kept)))(std::forward<Args>(args)...);
    };
  }

  Result operator()(Args... args) const { return call_(kept_, std::forward<Args>(args)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  alignas(void*) std::byte kept_[2 * sizeof(void*)] = {};
  Result (*call_)(const std::byte*, Args...) = nullptr;
};

}  // namespace runtime
