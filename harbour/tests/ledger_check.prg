// After "ledger AUTO": the trial balance holds the two vouchers typed, in
// ordering-code order (PJ sorts as 22, before CR as 23), and their total.
PROCEDURE Main()
   LOCAL cYear := "Y" + hb_ntos(Year(Date()))
   LOCAL cText := hb_MemoRead(cYear + hb_ps() + "TRIAL.TXT")
   LOCAL lOk := hb_DirExists(cYear) .AND. ;
      At("PJ  16           99.95", cText) > 0 .AND. ;
      At("CR  11         1234.50", cText) > At("PJ  16", cText) .AND. ;
      At("Total          1334.45", cText) > 0
   OutStd(iif(lOk, "the trial balance is right", "wrong trial balance:" + hb_eol() + cText) + hb_eol())
   ErrorLevel(iif(lOk, 0, 1))
   RETURN
