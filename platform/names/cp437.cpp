// Code page 437 against Unicode: one constant table of the 256 glyphs, its UTF-8 forms
// and a sorted reverse index, all built at compile time.
#include "platform/names/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/names/utf8_decoder.h"

namespace platform::names::cp437 {
namespace {

// Code 0 has no picture of its own; the screen shows it as a blank.
constexpr std::array<char32_t, 256> glyphs = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ',    U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',    U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',    U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',    U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',    U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç',    U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É',    U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á',    U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░',    U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└',    U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨',    U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α',    U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',    U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

struct Utf8 {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
};

constexpr Utf8 encode(char32_t c) {
  Utf8 out;
  auto put = [&out](uint32_t byte) { out.bytes[out.length++] = static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else {
    // Every glyph of the table lies in the basic plane.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

constexpr std::array<Utf8, 256> utf8_glyphs = [] {
  std::array<Utf8, 256> table{};
  for (size_t code = 0; code < 256; ++code) table[code] = encode(glyphs[code]);
  return table;
}();

// The pictures above the ASCII range (codes 1-31 and 127-255), sorted by code point for a
// binary search. Codes 0 and 32-126 are left out: their characters map to themselves.
using Entry = std::pair<char32_t, uint8_t>;
constexpr size_t picture_count = 31 + 129;

constexpr std::array<Entry, picture_count> reverse_index = [] {
  std::array<Entry, picture_count> index{};
  size_t n = 0;
  for (size_t code = 1; code < 256; ++code) {
    if (code < 0x20 || code >= 0x7F) index[n++] = {glyphs[code], static_cast<uint8_t>(code)};
  }
  std::sort(index.begin(), index.end());
  return index;
}();

// A UTF-8 text as CP437: a character without a CP437 form, and every byte of a malformed
// sequence, becomes the replacement, or fails the whole text when there is none.
std::optional<std::string> convert(std::string_view text, std::optional<char> replacement) {
  std::string out;
  auto replace = [&out, replacement](size_t count) {
    if (replacement) out.append(count, *replacement);
    return replacement.has_value();
  };
  Utf8Decoder decoder;
  for (const char byte : text) {
    const Utf8Decoder::Step step = decoder.push(static_cast<uint8_t>(byte));
    if (step.malformed > 0 && !replace(step.malformed)) return std::nullopt;
    if (!step.character) continue;
    if (const auto code = from_unicode(*step.character)) {
      out.push_back(static_cast<char>(*code));
    } else if (!replace(1)) {
      return std::nullopt;
    }
  }
  if (decoder.open() > 0 && !replace(decoder.open())) return std::nullopt;
  return out;
}

}  // namespace

std::string_view glyph(uint8_t code) {
  const Utf8& g = utf8_glyphs[code];
  return {g.bytes.data(), g.length};
}

std::optional<uint8_t> from_unicode(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  const auto* found = std::lower_bound(reverse_index.begin(), reverse_index.end(),
                                       Entry{c, 0});
  if (found == reverse_index.end() || found->first != c) return std::nullopt;
  return found->second;
}

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_utf8(out, text);
  return out;
}

// Most text is printable ASCII, whose codes are their own glyphs: such a stretch is
// copied whole, and only the codes around it are looked up.
void append_utf8(std::string& out, std::string_view text) {
  const auto own_glyph = [](char c) { return c >= 0x20 && c < 0x7F; };
  while (!text.empty()) {
    const auto plain = std::find_if_not(text.begin(), text.end(), own_glyph);
    const auto length = static_cast<size_t>(plain - text.begin());
    out.append(text.data(), length);
    text.remove_prefix(length);
    if (text.empty()) return;
    out += glyph(static_cast<uint8_t>(text.front()));
    text.remove_prefix(1);
  }
}

std::optional<std::string> from_utf8(std::string_view text) {
  return convert(text, std::nullopt);
}

bool is_long_name_code(char code) {
  return static_cast<uint8_t>(code) >= 0x20 && std::string_view("\\/:*?\"<>|").find(code) == std::string_view::npos;
}

std::optional<std::string> name_from_utf8(std::string_view text) {
  // A byte below 80h is a whole character in UTF-8, so a raw DEL shows as its byte.
  if (text.find('\x7F') != std::string_view::npos) return std::nullopt;
  // Most host names are printable ASCII, their own code page 437 form: a directory of
  // thousands is read without decoding each character.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  std::optional<std::string> name = ascii ? std::string(text) : from_utf8(text);
  if (name && !std::all_of(name->begin(), name->end(), is_long_name_code)) return std::nullopt;
  return name;
}

std::string from_utf8_lossy(std::string_view text) { return *convert(text, '?'); }

}  // namespace platform::names::cp437
