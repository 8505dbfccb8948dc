// SPDX-License-Identifier: MIT
// FNVIEW on a real terminal (GTTRM): pages through LEDGER.TXT by the keys
// the user types, then leaves the last page standing until one more key.
PROCEDURE Main()
   CLS
   FNVIEW("LEDGER.TXT")
   Inkey(0)
   RETURN
