#include "host/terminfo.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace fn::host {

bool TerminfoHasString(const char* name) {
  TERMINAL* const inUse = cur_term;
  if (inUse == nullptr) {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  }
  char* s = tigetstr(name);
  const bool has = s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0';
  if (inUse == nullptr) {
    del_curterm(cur_term);
    set_curterm(nullptr);
  }
  return has;
}

}  // namespace fn::host
