// SPDX-License-Identifier: MIT
#include "doccode/doccode.h"

#include <stddef.h>

namespace fn {

namespace {

constexpr CodeRow kDocTable[] = {
    {{'1', '1'}, {'C', 'R'}}, {{'1', '2'}, {'C', 'P'}}, {{'1', '3'}, {'B', 'R'}},
    {{'1', '4'}, {'B', 'P'}}, {{'1', '5'}, {'G', 'J'}}, {{'1', '6'}, {'P', 'J'}},
    {{'1', '7'}, {'S', 'J'}}, {{'1', '8'}, {'D', 'N'}}, {{'1', '9'}, {'C', 'N'}},
    {{'U', 'L'}, {'U', 'L'}},
};

constexpr CodeRow kRDocTable[] = {
    {{'C', 'R'}, {'1', '1'}}, {{'C', 'P'}, {'1', '2'}}, {{'B', 'R'}, {'1', '3'}},
    {{'B', 'P'}, {'1', '4'}}, {{'G', 'J'}, {'1', '5'}}, {{'P', 'J'}, {'1', '6'}},
    {{'S', 'J'}, {'1', '7'}}, {{'D', 'N'}, {'1', '8'}}, {{'C', 'N'}, {'1', '9'}},
    {{'U', 'L'}, {'U', 'L'}},
};

// "16" and "17" break the pattern of their neighbours on purpose: purchase
// and sales journals sort first.
constexpr CodeRow kRevTable[] = {
    {{'1', '1'}, {'8', '8'}}, {{'1', '2'}, {'8', '7'}}, {{'1', '3'}, {'8', '6'}},
    {{'1', '4'}, {'8', '5'}}, {{'1', '5'}, {'8', '4'}}, {{'1', '6'}, {'0', '2'}},
    {{'1', '7'}, {'0', '1'}}, {{'1', '8'}, {'8', '1'}}, {{'1', '9'}, {'8', '0'}},
    {{'U', 'L'}, {'9', '9'}},
};

// "UL" and unknown codes come back as they were, so there is no row for them.
constexpr CodeRow kLdDocTable[] = {
    {{'1', '1'}, {'2', '3'}}, {{'1', '2'}, {'2', '4'}}, {{'1', '3'}, {'2', '5'}},
    {{'1', '4'}, {'2', '6'}}, {{'1', '5'}, {'2', '7'}}, {{'1', '6'}, {'2', '2'}},
    {{'1', '7'}, {'2', '1'}}, {{'1', '8'}, {'2', '8'}}, {{'1', '9'}, {'2', '9'}},
};

template <size_t N>
void Convert(const CodeRow (&table)[N], const char* text, char out[3]) {
  if (text == nullptr) text = "";
  // The first two characters take part, by exact code; a text shorter than
  // two characters matches no row.
  if (text[0] == '\0' || text[1] == '\0') return;
  for (const CodeRow& row : table) {
    if (row.key[0] == text[0] && row.key[1] == text[1]) {
      out[0] = row.answer[0];
      out[1] = row.answer[1];
      return;
    }
  }
}

void Fill(char out[3], char a, char b) {
  out[0] = a;
  out[1] = b;
  out[2] = '\0';
}

}  // namespace

void DocCodes::Doc(const char* code, char out[3]) {
  Fill(out, ' ', ' ');
  Convert(kDocTable, code, out);
}

void DocCodes::RDoc(const char* type, char out[3]) {
  Fill(out, 'X', 'X');
  Convert(kRDocTable, type, out);
}

void DocCodes::Rev(const char* code, char out[3]) {
  Fill(out, ' ', ' ');
  Convert(kRevTable, code, out);
}

void DocCodes::LdDoc(const char* code, char out[3]) {
  // No match: the first two characters as they are, fewer for a shorter text.
  if (code == nullptr) code = "";
  Fill(out, '\0', '\0');
  if (code[0] != '\0') {
    out[0] = code[0];
    out[1] = code[1];
  }
  Convert(kLdDocTable, code, out);
}

void DocCodes::FNDOC(RunTime& rt) {
  Doc(rt.ParamString(1), doc_);
  rt.ReturnString(doc_);
}

void DocCodes::FNRDOC(RunTime& rt) {
  RDoc(rt.ParamString(1), rdoc_);
  rt.ReturnString(rdoc_);
}

void DocCodes::FNREV(RunTime& rt) {
  Rev(rt.ParamString(1), rev_);
  rt.ReturnString(rev_);
}

void DocCodes::FNLDDOC(RunTime& rt) {
  LdDoc(rt.ParamString(1), lddoc_);
  rt.ReturnString(lddoc_);
}

}  // namespace fn
