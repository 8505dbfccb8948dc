// SPDX-License-Identifier: MIT
// A small voucher ledger in Clipper language, calling fnlib's routines as
// the bookkeeping application does. Build and run:
//
//   hbmk2 ledger.prg <build>/harbour/fnlib.hbc && ./ledger
//   hbmk2 ledger.prg <prefix>/lib/fnlib/harbour/fnlib.hbc   (installed)
//
// "ledger AUTO" types its own keys: two vouchers, the trial balance, quit.
// The vouchers stay in the year's directory from one run to the next.
#include "inkey.ch"

#define LEDGER_YEAR  "Y" + hb_ntos(Year(Date()))

PROCEDURE Main(cMode)
   LOCAL nChoice
   IF cMode != NIL .AND. Upper(cMode) == "AUTO"
      // Any key ends the picture; 1: enter a CR voucher and a PJ voucher,
      // a key after each "saved", then Esc; 2: the trial balance, paged and
      // left; 3: quit.
      hb_keyPut({ K_SPACE, Asc("1"), ;
         Asc("C"), Asc("R"), K_ENTER, Asc("1"), Asc("2"), Asc("3"), Asc("4"), Asc("."), Asc("5"), Asc("0"), K_ENTER, K_SPACE, ;
         Asc("P"), Asc("J"), K_ENTER, Asc("9"), Asc("9"), Asc("."), Asc("9"), Asc("5"), K_ENTER, K_SPACE, ;
         K_ESC, Asc("2"), K_PGDN, K_ESC, Asc("3") })
   ENDIF
   SET SCOREBOARD OFF
   SET CONFIRM ON                     // Enter ends each field
   GRAPHICS()                         // the title picture until a key
   OpenYear()
   DO WHILE .T.
      nChoice := Menu()
      DO CASE
      CASE nChoice == 1
         EnterVouchers()
      CASE nChoice == 2
         TrialBalance()
      OTHERWISE
         EXIT
      ENDCASE
   ENDDO
   dbCloseAll()
   CLS
   RETURN

// A message that stays until a key is pressed.
STATIC PROCEDURE Message(cText, lError)
   IF lError != NIL .AND. lError
      SOUND(220, 3)
   ENDIF
   @ 23, 2 SAY PadR(cText, 76)
   @ 24, 2 SAY "Press a key"
   Inkey(0)
   @ 23, 0 CLEAR TO 24, 79
   RETURN

// The year's directory and its voucher file, indexed by ordering code.
// The file is looked for as the database driver names it (VOUCHERS.dbf on
// a case-sensitive file system), so a restart finds the vouchers saved.
STATIC PROCEDURE OpenYear()
   IF !hb_DirExists(LEDGER_YEAR)
      IF !FNMKDIR(LEDGER_YEAR)
         Message("The directory " + LEDGER_YEAR + " cannot be made", .T.)
      ENDIF
   ENDIF
   IF !hb_dbExists(LEDGER_YEAR + hb_ps() + "VOUCHERS")
      dbCreate(LEDGER_YEAR + hb_ps() + "VOUCHERS", ;
         { { "CODE", "C", 2, 0 }, { "NUM", "N", 7, 0 }, { "AMOUNT", "N", 12, 2 } })
   ENDIF
   USE (LEDGER_YEAR + hb_ps() + "VOUCHERS") NEW
   // The index key calls FNLDDOC by name whenever the index is opened.
   INDEX ON FNLDDOC(CODE) + Str(NUM, 7) TO (LEDGER_YEAR + hb_ps() + "VOUCHERS")
   RETURN

// The menu slides in from the right edge, one column a step, over a
// snapshot of the screen behind it.
STATIC FUNCTION Menu()
   LOCAL nLeft := 60, nKey
   CLS
   @ 0, 0 SAY PadC("Voucher ledger " + LEDGER_YEAR, 80) COLOR "W+/B"
   FNWINDOW(0, 0, 24, 79, "S")
   @  8, nLeft CLEAR TO 12, nLeft + 18
   @  8, nLeft TO 12, nLeft + 18 DOUBLE
   @  9, nLeft + 2 SAY "1 Enter vouchers"
   @ 10, nLeft + 2 SAY "2 Trial balance"
   @ 11, nLeft + 2 SAY "3 Quit"
   DO WHILE nLeft > 30
      FNWINDOW(8, nLeft, 12, nLeft + 18, "L")
      nLeft--
      hb_idleSleep(0.01)
   ENDDO
   DO WHILE .T.
      nKey := Inkey(0)
      IF nKey >= Asc("1") .AND. nKey <= Asc("3")
         RETURN nKey - Asc("0")
      ENDIF
      SOUND(880, 1)
   ENDDO
   RETURN 0

// Voucher entry: the type and the amount typed are read back from the
// screen with FNDEFGET and FNIL, as the application's entry screens do.
STATIC PROCEDURE EnterVouchers()
   LOCAL cType, nAmount, cCode, nWidth
   DO WHILE .T.
      CLS
      @ 2, 2 SAY "Voucher entry (Esc ends)"
      cType := "  "
      nAmount := 0
      @ 5, 2 SAY "Type:" GET cType PICTURE "!!"
      @ 6, 2 SAY "Amount:" GET nAmount PICTURE "999,999.99"
      READ
      IF LastKey() == K_ESC
         EXIT
      ENDIF
      cCode := FNRDOC(AllTrim(FNDEFGET(5, 10)))
      nWidth := FNIL(6, 20)            // the amount field's width on screen
      IF cCode == "XX" .OR. nWidth != 11
         Message(AllTrim(cType) + " is not a voucher type", .T.)
         LOOP
      ENDIF
      dbAppend()
      FIELD->CODE := cCode
      FIELD->NUM := RecNo()
      FIELD->AMOUNT := nAmount
      Message(FNDOC(cCode) + " voucher " + hb_ntos(RecNo()) + " saved")
   ENDDO
   RETURN

// The trial balance by voucher type, in ordering-code order, printed to a
// file and shown with the viewer.
STATIC PROCEDURE TrialBalance()
   LOCAL cFile := LEDGER_YEAR + hb_ps() + "TRIAL.TXT", cText, cCode, nTotal, nAll := 0
   cText := "Trial balance " + LEDGER_YEAR + hb_eol() + Replicate("-", 40) + hb_eol()
   dbGoTop()
   DO WHILE !Eof()
      cCode := FIELD->CODE
      nTotal := 0
      DO WHILE !Eof() .AND. FIELD->CODE == cCode
         nTotal += FIELD->AMOUNT
         dbSkip()
      ENDDO
      cText += FNDOC(cCode) + "  " + cCode + "  " + Str(nTotal, 14, 2) + hb_eol()
      nAll += nTotal
   ENDDO
   cText += Replicate("-", 40) + hb_eol() + "Total   " + Str(nAll, 14, 2) + hb_eol()
   hb_MemoWrit(cFile, cText)
   CLS
   @ 1, 2 SAY "Trial balance: PgUp PgDn Home End, Esc leaves"
   IF !FNVIEW(cFile)
      Message(cFile + " cannot be shown", .T.)
   ENDIF
   RETURN
