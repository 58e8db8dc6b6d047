// UpCase, as a DOS compiler's runtime gives it: a to z become A to Z and every other code
// stays as it is, those from 80h too, as DOS upper-cases a name. std::toupper answers the
// same only while the C library's locale is "C"; this answer holds in every locale.
#pragma once

namespace runtime {

constexpr char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace runtime
