// Makes samples/demo.sid, Velko's own sample: a PSID version 2 file with three tiny tunes,
// each a loop of four notes on the first voice. Run: velko_make_sample samples/demo.sid
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr uint16_t code_address = 0x1000;
constexpr uint16_t play_address = code_address + 3;
constexpr int notes_per_tune = 4;

// The notes of each tune in Hz: C major, A minor and G major.
constexpr std::array<std::array<double, notes_per_tune>, 3> tunes = {{
    {261.63, 329.63, 392.00, 523.25},
    {220.00, 261.63, 329.63, 440.00},
    {392.00, 493.88, 587.33, 493.88},
}};
constexpr int note_count = static_cast<int>(tunes.size()) * notes_per_tune;

// The SID's frequency register value of a note on a PAL machine (clock 985248 Hz).
uint16_t sid_frequency(double hz) {
  return static_cast<uint16_t>(std::lround(hz * 16777216.0 / 985248.0));
}

uint8_t lo(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
uint8_t hi(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

// The 6502 program. Init takes the tune (0-2) in A; play, called 50 times a second, starts
// the next note of the tune every 24 calls with a short sawtooth pluck.
std::vector<uint8_t> program() {
  constexpr uint16_t init = code_address + 6;
  constexpr uint16_t play = 0x1023;
  constexpr uint16_t done = 0x1050;
  constexpr uint16_t freq_lo = 0x1051;
  constexpr uint16_t freq_hi = freq_lo + note_count;
  constexpr uint16_t base = freq_hi + note_count;  // the tune's first note in the tables
  constexpr uint16_t step = base + 1;              // the note played next
  constexpr uint16_t timer = step + 1;             // calls left until that note
  std::vector<uint8_t> code = {
      0x4C, lo(init), hi(init),         // 1000 JMP init
      0x4C, lo(play), hi(play),         // 1003 JMP play
      0x0A,                             // 1006 init: ASL A
      0x0A,                             //      ASL A        (four notes a tune)
      0x8D, lo(base), hi(base),         //      STA base
      0xA9, 0x00,                       //      LDA #0
      0x8D, lo(step), hi(step),         //      STA step
      0x8D, lo(timer), hi(timer),       //      STA timer    (the first play call sounds)
      0xA9, 0x0F, 0x8D, 0x18, 0xD4,     //      LDA #$0F, STA $D418 (full volume)
      0xA9, 0x09, 0x8D, 0x05, 0xD4,     //      LDA #$09, STA $D405 (attack 0, decay 9)
      0xA9, 0x00, 0x8D, 0x06, 0xD4,     //      LDA #$00, STA $D406 (sustain 0, release 0)
      0x60,                             //      RTS
      0xCE, lo(timer), hi(timer),       // 1023 play: DEC timer
      0x10, static_cast<uint8_t>(done - 0x1028),  //  BPL done
      0xA9, 0x18,                       //      LDA #24
      0x8D, lo(timer), hi(timer),       //      STA timer
      0xAD, lo(step), hi(step),         //      LDA step
      0x29, 0x03,                       //      AND #3
      0x18,                             //      CLC
      0x6D, lo(base), hi(base),         //      ADC base
      0xAA,                             //      TAX
      0xBD, lo(freq_lo), hi(freq_lo),   //      LDA freq_lo,X
      0x8D, 0x00, 0xD4,                 //      STA $D400
      0xBD, lo(freq_hi), hi(freq_hi),   //      LDA freq_hi,X
      0x8D, 0x01, 0xD4,                 //      STA $D401
      0xA9, 0x20, 0x8D, 0x04, 0xD4,     //      LDA #$20, STA $D404 (sawtooth, gate off)
      0xA9, 0x21, 0x8D, 0x04, 0xD4,     //      LDA #$21, STA $D404 (gate on)
      0xEE, lo(step), hi(step),         //      INC step
      0x60,                             // 1050 done: RTS
  };
  for (const auto& tune : tunes)
    for (double hz : tune) code.push_back(lo(sid_frequency(hz)));
  for (const auto& tune : tunes)
    for (double hz : tune) code.push_back(hi(sid_frequency(hz)));
  code.insert(code.end(), {0, 0, 0});  // base, step, timer
  return code;
}

void put_word(std::vector<uint8_t>& out, uint16_t word) {
  out.push_back(hi(word));
  out.push_back(lo(word));
}

void put_text(std::vector<uint8_t>& out, std::string_view text) {
  for (size_t i = 0; i < 32; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// The version 2 header (124 bytes, words big-endian), then the load address in the data's
// first two bytes (little-endian, as a C64 program file starts) and the program.
std::vector<uint8_t> demo_sid() {
  std::vector<uint8_t> out = {'P', 'S', 'I', 'D'};
  put_word(out, 2);             // version
  put_word(out, 0x7C);          // data offset
  put_word(out, 0);             // load address: in the data's first two bytes
  put_word(out, code_address);  // init
  put_word(out, play_address);  // play
  put_word(out, static_cast<uint16_t>(tunes.size()));
  put_word(out, 1);             // default tune
  out.insert(out.end(), {0, 0, 0, 0});  // speed: every tune on the vertical blank
  put_text(out, "Velko demo");
  put_text(out, "The Velko developers");
  put_text(out, "2026 The Velko developers");
  put_word(out, 0x0014);        // flags: PAL, 6581
  out.insert(out.end(), {0, 0, 0, 0});  // start page, page length, reserved
  out.push_back(lo(code_address));
  out.push_back(hi(code_address));
  const std::vector<uint8_t> code = program();
  out.insert(out.end(), code.begin(), code.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velko_make_sample FILE\n", stderr);
    return 2;
  }
  const std::vector<uint8_t> bytes = demo_sid();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
