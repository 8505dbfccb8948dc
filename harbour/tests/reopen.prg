// SPDX-License-Identifier: MIT
// A second program, whose compiled code never names a routine, reopens the
// index that suite.prg left (keyed by FNLDDOC(CODE) + Str(NUM, 7)) and
// searches it: the key is compiled at run time and finds the routine by
// its registered name.
PROCEDURE Main()
   LOCAL nFailed := 0
   USE VOUCHERS NEW
   SET INDEX TO VOUCHERS
   IF !dbSeek(&("FNLDDOC('17')"))  .OR. !(FIELD->CODE == "17")
      OutErr("FAIL seek of FNLDDOC('17') in the reopened index" + hb_eol())
      nFailed++
   ENDIF
   IF !(hb_IsFunction("FNREV") .AND. hb_IsFunction("FNSCROLL") .AND. hb_IsFunction("SOUND"))
      OutErr("FAIL routines not registered by name" + hb_eol())
      nFailed++
   ENDIF
   dbCloseArea()
   OutStd(iif(nFailed == 0, "reopened and searched", "failed") + hb_eol())
   ErrorLevel(iif(nFailed == 0, 0, 1))
   RETURN
