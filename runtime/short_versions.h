// The runtime's own short-name versions of the eighteen routed operations, built on the
// classic DOS functions. They are reachable only through the routing table: each file
// that holds some of them puts them into their slots here, and nothing else names them.
#pragma once
#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace runtime {

class Runtime;

void install_short_directories(Runtime& runtime, RoutingTable& table);  // slots 0-3
void install_short_files(Runtime& runtime, RoutingTable& table);        // 4-7, 10
void install_name_binding(Runtime& runtime, RoutingTable& table);       // 8, 9
void install_short_arguments(Runtime& runtime, RoutingTable& table);    // 11, 12
void install_short_attributes(Runtime& runtime, RoutingTable& table);   // 13-16
void install_short_path_search(Runtime& runtime, RoutingTable& table);  // 17

// Binds a name to a text record with the runtime's own driver, as the runtime's
// AssignTextFile does; the standard files are bound so with an empty name.
void bind_text_record(Runtime& runtime, TextRecord& file, BindName name);

}  // namespace runtime
