#include "frame/table.h"

namespace fn {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}
}  // namespace

RoutineTable::RoutineTable(std::vector<RoutineList> lists) {
  for (const RoutineList& l : lists)
    for (size_t i = 0; i < l.count; ++i) all_.push_back(&l.items[i]);
}

const Routine* RoutineTable::Find(std::string_view name) const {
  for (const Routine* r : all_)
    if (SameName(r->name, name)) return r;
  return nullptr;
}

}  // namespace fn
