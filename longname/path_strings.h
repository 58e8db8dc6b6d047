// Small string operations on which the long-name operations build: the two string forms
// that meet at the service boundary, upper-casing, the trailing backslash of a path, and
// whether a name is one the classic functions read as it stands.
#pragma once
#include <string_view>

#include "runtime/lstring.h"

namespace longname {

// The first 255 characters before the zero byte.
runtime::LString from_zero_terminated(const char* text);
// The characters and a zero byte into destination, which needs room for size + 1 bytes.
void to_zero_terminated(const runtime::LString& text, char* destination);
// In place: the characters move one place towards the start, over the length byte, and a
// zero byte follows them. Gives the start of the zero-terminated text.
char* to_zero_terminated(runtime::LString& text);
runtime::LString upper_case(const runtime::LString& text);
runtime::LString with_trailing_backslash(const runtime::LString& path);
// True for an 8.3 name: one to eight characters, and after one dot one to three, each a
// character that short names hold (a letter of either case, a digit, a code from 80h, or
// one of ! # $ % & ' ( ) - @ ^ _ ` { } ~). The classic functions cut any other name.
bool is_short_name(std::string_view name);

}  // namespace longname
