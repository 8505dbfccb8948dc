// SPDX-License-Identifier: MIT
// Built against an installed fnlib.hbc: the routines answer, by name too.
PROCEDURE Main()
   LOCAL lOk := FNDOC("11") == "CR" .AND. FNLDDOC("16") == "22" .AND. ;
      Eval(hb_macroBlock("FNRDOC('PJ')")) == "16"
   OutStd(iif(lOk, "the installed binding answers", "wrong answers from the installed binding") + hb_eol())
   ErrorLevel(iif(lOk, 0, 1))
   RETURN
