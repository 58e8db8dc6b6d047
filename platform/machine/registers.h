// The register record that an interrupt call takes, shaped like the one of a real-mode
// int86x call: ten 16-bit fields, byte halves of the first four, carry in bit 0 of Flags.
#pragma once
#include <cstdint>

namespace platform::machine {

constexpr uint16_t carry_flag = 0x0001;

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;

  uint8_t al() const { return low(ax); }
  uint8_t ah() const { return high(ax); }
  uint8_t bl() const { return low(bx); }
  uint8_t bh() const { return high(bx); }
  uint8_t cl() const { return low(cx); }
  uint8_t ch() const { return high(cx); }
  uint8_t dl() const { return low(dx); }
  uint8_t dh() const { return high(dx); }
  void set_al(uint8_t v) { set_low(ax, v); }
  void set_ah(uint8_t v) { set_high(ax, v); }
  void set_bl(uint8_t v) { set_low(bx, v); }
  void set_bh(uint8_t v) { set_high(bx, v); }
  void set_cl(uint8_t v) { set_low(cx, v); }
  void set_ch(uint8_t v) { set_high(cx, v); }
  void set_dl(uint8_t v) { set_low(dx, v); }
  void set_dh(uint8_t v) { set_high(dx, v); }

  bool carry() const { return (flags & carry_flag) != 0; }
  void set_carry(bool on) { flags = on ? (flags | carry_flag) : static_cast<uint16_t>(flags & ~carry_flag); }

  bool operator==(const Registers&) const = default;

 private:
  static uint8_t low(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
  static uint8_t high(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  static void set_low(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0xFF00) | v); }
  static void set_high(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
};

}  // namespace platform::machine
