#pragma once
// One question to the terminal description, kept apart because <term.h>
// defines a macro for every capability name.
namespace fn::host {

// Whether the terminal description of TERM (or the terminal in use) has
// this string capability.
bool TerminfoHasString(const char* name);

}  // namespace fn::host
