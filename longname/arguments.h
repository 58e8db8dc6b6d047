// Command-line arguments with quoted long names: the command tail split at blanks, where
// a part in quote characters may hold blanks; argument 0 is the program's long path.
#pragma once
#include <bitset>
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/lstring.h"
#include "runtime/routing_table.h"

namespace longname {

class PathConversion;

class Arguments {
 public:
  Arguments(runtime::Runtime& runtime, Redirect& redirect, PathConversion& paths);

  // Slots 11 and 12.
  void add_long_versions(runtime::RoutingTable& long_versions);

  uint16_t ArgCount();
  runtime::LString ArgString(int16_t n);
  uint16_t arg_start(int16_t n);
  runtime::LString read_program_path();

  std::bitset<256> quote_chars;  // the double quote alone at start
  runtime::LString open_quotes;  // the stack of open quotes, innermost last

 private:
  runtime::LString command_tail() const;
  bool is_quote(char c) const;
  // Counts the arguments of the tail; stops at argument n and gives the position where its
  // text begins, or 0 when the tail ends first.
  uint16_t scan(int16_t n, uint16_t& count);
  char innermost_quote() const;
  void pop_quote();

  runtime::Runtime& runtime_;
  Redirect& redirect_;
  PathConversion& paths_;
};

}  // namespace longname
