// SPDX-License-Identifier: MIT
// Writes the Harbour functions of every routine in the table, and the
// symbol table that registers them by name with Harbour's VM, so that
// expressions compiled at run time (index keys among them) find them too.
//   make_functions OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>

#include "program/program_run.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_functions OUTPUT.cpp\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  const auto& all = fn::ProgramRun::Table().All();
  out << "// Written by make_functions from the table of routines.\n"
         "#include \"hbapi.h\"\n#include \"hbinit.h\"\n\n#include \"harbour/binding.h\"\n\n";
  for (size_t i = 0; i < all.size(); ++i)
    out << "HB_FUNC(" << all[i]->name << ") { fn::harbour::CallRoutine(" << i << "); }\n";
  out << "HB_FUNC_EXTERN(FNSETDRIVE);\n\n";
  out << "HB_INIT_SYMBOLS_BEGIN(fnlib_InitSymbols)\n";
  for (const fn::Routine* r : all)
    out << "{\"" << r->name << "\", {HB_FS_PUBLIC | HB_FS_LOCAL}, {HB_FUNCNAME(" << r->name
        << ")}, NULL},\n";
  out << "{\"FNSETDRIVE\", {HB_FS_PUBLIC | HB_FS_LOCAL}, {HB_FUNCNAME(FNSETDRIVE)}, NULL}\n";
  out << "HB_INIT_SYMBOLS_END(fnlib_InitSymbols)\n\n"
         "#if defined(HB_PRAGMA_STARTUP)\n#pragma startup fnlib_InitSymbols\n"
         "#elif defined(HB_DATASEG_STARTUP)\n"
         "#define HB_DATASEG_BODY HB_DATASEG_FUNC(fnlib_InitSymbols)\n#include "
         "\"hbiniseg.h\"\n#endif\n";
  return out ? 0 : 1;
}
