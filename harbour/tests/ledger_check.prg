// SPDX-License-Identifier: MIT
// After "ledger AUTO" has run RUNS times in one directory: the trial
// balance holds the two vouchers of every run, in ordering-code order (PJ
// sorts as 22, before CR as 23), and their total.
//   ledger_check RUNS
PROCEDURE Main(cRuns)
   LOCAL nRuns := iif(cRuns == NIL, 1, Val(cRuns))
   LOCAL cYear := "Y" + hb_ntos(Year(Date()))
   LOCAL cText := hb_MemoRead(cYear + hb_ps() + "TRIAL.TXT")
   LOCAL cPj := "PJ  16  " + Str(99.95 * nRuns, 14, 2)
   LOCAL cCr := "CR  11  " + Str(1234.50 * nRuns, 14, 2)
   LOCAL lOk := hb_DirExists(cYear) .AND. At(cPj, cText) > 0 .AND. ;
      At(cCr, cText) > At(cPj, cText) .AND. ;
      At("Total   " + Str(1334.45 * nRuns, 14, 2), cText) > 0
   OutStd(iif(lOk, "the trial balance holds " + hb_ntos(nRuns) + " runs", ;
      "wrong trial balance:" + hb_eol() + cText) + hb_eol())
   ErrorLevel(iif(lOk, 0, 1))
   RETURN
