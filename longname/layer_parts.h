// The parts that the long-name layer's operations are built on, declared for the headers
// that only name them: the runtime whose routing table they serve, the layer's one register
// record with its calls, and the redirect table they fall back through.
#pragma once

namespace runtime {
class Runtime;
}

namespace longname {

class DosServices;
class Redirect;

}  // namespace longname
