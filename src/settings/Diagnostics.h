#pragma once

#include <ostream>
#include <string_view>

namespace verbaloom {

// The program's fixed diagnostic lines go to standard output, one line each, flushed as
// written so they interleave correctly with other output. Tests may redirect them.
void diagnostic(std::string_view line);
void setDiagnosticStream(std::ostream* stream);  // nullptr restores standard output

}  // namespace verbaloom
