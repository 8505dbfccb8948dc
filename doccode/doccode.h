// SPDX-License-Identifier: MIT
#pragma once
// Conversion between the document codes stored in the records and the
// voucher types users see, and the two ordering codes that index keys sort
// by. Index files already written are ordered by these answers: every row
// is fixed forever.
#include "frame/runtime.h"

namespace fn {

// One row: the two characters looked for and the two characters answered.
struct CodeRow {
  char key[2];
  char answer[2];
};

class DocCodes {
 public:
  void FNDOC(RunTime& rt);    // document code to voucher type; no match: two blanks
  void FNRDOC(RunTime& rt);   // voucher type to document code; no match: "XX"
  void FNREV(RunTime& rt);    // document code to ordering code; no match: two blanks
  void FNLDDOC(RunTime& rt);  // document code to ordering code; no match: as given

  // The bare conversions over a result area of three bytes, as the routines
  // use them. A null text answers as the empty one.
  static void Doc(const char* code, char out[3]);
  static void RDoc(const char* type, char out[3]);
  static void Rev(const char* code, char out[3]);
  static void LdDoc(const char* code, char out[3]);

 private:
  // Result areas, rewritten whole at every call.
  char doc_[3] = {};
  char rdoc_[3] = {};
  char rev_[3] = {};
  char lddoc_[3] = {};
};

}  // namespace fn
