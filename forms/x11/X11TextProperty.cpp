#include "forms/x11/X11TextProperty.h"

#include <cstdint>

namespace forms {
namespace {

// The next code point of `text` from `at`, which moves past it; none when the bytes there are
// not the shortest UTF-8 form of a scalar value.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) {
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return value;
}

// The ISO 8859-5 byte of a character of its right half, or none.
std::optional<std::uint8_t> CyrillicByte(char32_t c) {
  if (c == 0xA0 || c == 0xAD) {
    return static_cast<std::uint8_t>(c);
  }
  if (c == 0xA7) {
    return 0xFD;
  }
  if (c == 0x2116) {
    return 0xF0;
  }
  if (c >= 0x401 && c <= 0x45F && c != 0x40D && c != 0x450 && c != 0x45D) {
    return static_cast<std::uint8_t>(c - 0x401 + 0xA1);
  }
  return std::nullopt;
}

// Designations of the right half (G1) in compound text: Latin-1 is in place at the start.
constexpr std::string_view kLatin1 = "\x1b-A";
constexpr std::string_view kCyrillic = "\x1b-L";

}  // namespace

std::optional<X11TextProperty> EncodeTextProperty(std::string_view utf8) {
  std::string latin1;
  std::string compound;
  bool right_is_latin1 = true;
  bool cyrillic = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextCodePoint(utf8, at);
    if (!c) {
      return std::nullopt;
    }
    if (*c == '\t' || *c == '\n' || (*c >= 0x20 && *c < 0x7F)) {
      latin1 += static_cast<char>(*c);
      compound += static_cast<char>(*c);
      continue;
    }
    // The few characters both halves have stay in the half in place.
    const std::optional<std::uint8_t> in_cyrillic = CyrillicByte(*c);
    if (in_cyrillic && (!right_is_latin1 || *c > 0xFF)) {
      cyrillic = true;
      if (right_is_latin1) {
        compound += kCyrillic;
        right_is_latin1 = false;
      }
      compound += static_cast<char>(*in_cyrillic);
    } else if (*c >= 0xA0 && *c <= 0xFF) {
      latin1 += static_cast<char>(*c);
      if (!right_is_latin1) {
        compound += kLatin1;
        right_is_latin1 = true;
      }
      compound += static_cast<char>(*c);
    } else {
      return std::nullopt;
    }
  }
  if (!cyrillic) {
    return X11TextProperty{.compound = false, .bytes = std::move(latin1)};
  }
  return X11TextProperty{.compound = true, .bytes = std::move(compound)};
}

}  // namespace forms
