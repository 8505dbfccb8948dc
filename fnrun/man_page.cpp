// SPDX-License-Identifier: MIT
// Writes fnrun's manual page from its source: the ROUTINES entries made
// from the routines' rows where the source's marker line stands.
//   fnrun_man_page SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fnrun/routine_help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fnrun_man_page SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  const std::string marker = ".\\\" The build writes an entry for each routine here, from the rows.\n";
  const size_t at = page.find(marker);
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "fnrun_man_page: %s has no line for the routines\n", argv[1]);
    return 1;
  }
  page.replace(at, marker.size(), fn::fnrun::RoutineManEntries());
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "fnrun_man_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
