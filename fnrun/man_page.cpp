// SPDX-License-Identifier: MIT
// Writes fnrun's manual page from its source: the ROUTINES entries made
// from the routines' rows and the EXIT STATUS entries from fnrun's table of
// statuses, each where the source's marker line stands.
//   fnrun_man_page SOURCE OUTPUT
#include <cstdio>
#include <cstring>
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
  // Each marker line gives way to the entries made from a table.
  const struct {
    const char* marker;
    std::string entries;
  } parts[] = {
      {".\\\" The build writes an entry for each routine here, from the rows.\n",
       fn::fnrun::RoutineManEntries()},
      {".\\\" The build writes each exit status here, from fnrun's table.\n",
       fn::fnrun::ExitStatusManEntries()},
  };
  for (const auto& part : parts) {
    const size_t at = page.find(part.marker);
    if (!in || at == std::string::npos) {
      const int shown = static_cast<int>(std::strlen(part.marker)) - 1;  // without its newline
      std::fprintf(stderr, "fnrun_man_page: %s has no line \"%.*s\"\n", argv[1], shown, part.marker);
      return 1;
    }
    page.replace(at, std::string(part.marker).size(), part.entries);
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "fnrun_man_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
