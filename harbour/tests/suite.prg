// SPDX-License-Identifier: MIT
// The routines called from Clipper-language code under GTSTD: tables of
// cases, each answer compared with the one the routine must give. Exits
// with 1 when any case fails, naming each.
#include "inkey.ch"

STATIC s_nFailed := 0
STATIC s_nCases := 0

PROCEDURE Main()
   SetMode(25, 80)
   CLS
   ScreenSizeChange()
   DocumentCodes()
   ScreenFields()
   ScrollAndWindow()
   BoxesUnderBulkMoves()
   Viewer()
   Directories()
   SystemAndSound()
   IndexedByDocumentCode()
   CLS
   OutStd(hb_ntos(s_nCases) + " cases, " + hb_ntos(s_nFailed) + " failed" + hb_eol())
   ErrorLevel(iif(s_nFailed == 0, 0, 1))
   RETURN

STATIC PROCEDURE Check(cWhat, xGot, xWant)
   s_nCases++
   IF !(ValType(xGot) == ValType(xWant) .AND. xGot == xWant)
      s_nFailed++
      OutErr("FAIL " + cWhat + ": got " + hb_ValToExp(xGot) + ", want " + hb_ValToExp(xWant) + hb_eol())
   ENDIF
   RETURN

STATIC PROCEDURE DocumentCodes()
   LOCAL aRow
   // code, FNDOC, FNREV, FNLDDOC; and FNRDOC of the voucher type back
   LOCAL aTable := { ;
      { "11", "CR", "88", "23" }, { "12", "CP", "87", "24" }, { "13", "BR", "86", "25" }, ;
      { "14", "BP", "85", "26" }, { "15", "GJ", "84", "27" }, { "16", "PJ", "02", "22" }, ;
      { "17", "SJ", "01", "21" }, { "18", "DN", "81", "28" }, { "19", "CN", "80", "29" }, ;
      { "UL", "UL", "99", "UL" } }
   FOR EACH aRow IN aTable
      Check("FNDOC(" + aRow[1] + ")", FNDOC(aRow[1]), aRow[2])
      Check("FNREV(" + aRow[1] + ")", FNREV(aRow[1]), aRow[3])
      Check("FNLDDOC(" + aRow[1] + ")", FNLDDOC(aRow[1]), aRow[4])
      Check("FNRDOC(" + aRow[2] + ")", FNRDOC(aRow[2]), aRow[1])
   NEXT
   // Codes outside the table and parameters that are not texts.
   Check("FNDOC 10", FNDOC("10"), "  ")
   Check("FNLDDOC 10", FNLDDOC("10"), "10")
   Check("FNRDOC ZZ", FNRDOC("ZZ"), "XX")
   Check("FNRDOC lower case", FNRDOC("cr"), "XX")
   Check("FNDOC 11 as a number", FNDOC(11), "  ")
   Check("FNDOC()", FNDOC(), "  ")
   Check("FNREV(NIL)", FNREV(NIL), "  ")
   Check("FNRDOC(.T.)", FNRDOC(.T.), "XX")
   Check("FNLDDOC({})", FNLDDOC({}), "")
   Check("FNLDDOC long", FNLDDOC("12XYZ"), "24")
   // By name at run time, as an index key is evaluated.
   Check("macro FNDOC", &("FNDOC('13')"), "BR")
   Check("block FNLDDOC", Eval(hb_macroBlock("FNLDDOC('16') + 'x'")), "22x")
   RETURN

STATIC PROCEDURE ScreenFields()
   LOCAL aCase
   CLS
   @ 5, 0 SAY "Amount:  1,234.50"
   @ 7, 10 SAY "Qty: 42" COLOR "W+/B"
   @ 9, 0 SAY "Name:Ledger"
   // routine, row, column, answer
   FOR EACH aCase IN { ;
         { "FNIL", 5, 17, 10 }, ;
         { "FNIL", 7, 17, 3 }, ;
         { "FNIL", 0, 0, 0 }, ;
         { "FNIL", 25, 1, 0 }, ;
         { "FNDEFGET", 5, 17, "234.50" }, ;
         { "FNDEFGET", 7, 17, "    42" }, ;
         { "FNDEFGET", 9, 11, "Ledger" }, ;
         { "FNDEFGET", 0, 0, "      " }, ;
         { "FNCURCHR", 5, 0, "A" }, ;
         { "FNCURCHR", 7, 10, "Q" } }
      Check(aCase[1] + "(" + hb_ntos(aCase[2]) + "," + hb_ntos(aCase[3]) + ")", ;
         Eval(hb_macroBlock(aCase[1] + "(" + hb_ntos(aCase[2]) + "," + hb_ntos(aCase[3]) + ")")), aCase[4])
   NEXT
   // Parameters as numbers with a fraction, and too big for a byte.
   Check("FNIL(5.9, 17.2)", FNIL(5.9, 17.2), 10)
   Check("FNCURCHR(261, 0)", FNCURCHR(261, 0), "A")
   // A box-drawing character reads as its code page 437 code.
   @ 11, 0 SAY Chr(201) + Chr(205) + Chr(187)
   Check("FNCURCHR box line", FNCURCHR(11, 1), Chr(205))
   // The cursor shape, as scan lines.
   SetCursor(0)
   Check("FNCSCAN1 hidden", FNCSCAN1(), 32)
   SetCursor(1)
   Check("FNCSCAN1 normal", FNCSCAN1(), 6)
   Check("FNCSCAN2 normal", FNCSCAN2(), 7)
   // shape, first and last scan line
   FOR EACH aCase IN { { 2, 4, 7 }, { 3, 0, 7 }, { 4, 0, 3 } }
      SetCursor(aCase[1])
      Check("FNCSCAN1 shape " + hb_ntos(aCase[1]), FNCSCAN1(), aCase[2])
      Check("FNCSCAN2 shape " + hb_ntos(aCase[1]), FNCSCAN2(), aCase[3])
   NEXT
   SetCursor(1)
   RETURN

// The screen's size as it is at each call: a column beyond the old width
// is on the screen once it has grown. First of all, so that no routine has
// seen the screen at another size before.
STATIC PROCEDURE ScreenSizeChange()
   IF SetMode(25, 40)
      Check("FNCURCHR at 40 columns", FNCURCHR(0, 0), " ")
      SetMode(25, 80)
      @ 5, 60 SAY "Z"
      Check("FNCURCHR after growing", FNCURCHR(5, 60), "Z")
   ELSE
      Check("SetMode(25, 40)", .F., .T.)
   ENDIF
   SetMode(25, 80)
   CLS
   RETURN

STATIC PROCEDURE ScrollAndWindow()
   LOCAL cBefore, aRow
   CLS
   @ 10, 0 SAY "Row ten: to be scrolled up"
   @ 11, 0 SAY "Row eleven"
   Check("FNSCROLL answer", FNSCROLL("U", 10, 11, 1), NIL)
   // Columns 2 to 78 move; columns 0, 1 and 79 stay.
   Check("FNSCROLL row 10", Left(ScreenRow(10), 12), "Row eleven  ")
   Check("FNSCROLL row 11", Left(ScreenRow(11), 12), "Ro          ")
   Check("FNSCROLL blank attribute", ScreenAttr(11, 5), 7)
   FNSCROLL("Down", 10, 11, 0)
   Check("FNSCROLL count 0 blanks", Left(ScreenRow(10), 4), "Ro  ")
   FNSCROLL("u", 10, 11, 1)  // lower case does nothing
   Check("FNSCROLL lower case", Left(ScreenRow(10), 4), "Ro  ")

   CLS
   FNWINDOW(0, 0, 24, 79, "S")  // the background: a blank screen
   @ 2, 2 SAY "Window" COLOR "GR+/B"
   FNWINDOW(2, 2, 2, 7, "R")
   Check("FNWINDOW R moved", SubStr(ScreenRow(2), 4, 6), "Window")
   Check("FNWINDOW R colour", ScreenAttr(2, 3), 0x1E)
   Check("FNWINDOW R left behind", SubStr(ScreenRow(2), 3, 1), " ")
   cBefore := SaveScreen(0, 0, 24, 79)
   FNWINDOW(2, 75, 2, 79, "R")  // off the page's edge: nothing at all
   Check("FNWINDOW refused", SaveScreen(0, 0, 24, 79) == cBefore, .T.)

   // A box Harbour drew keeps its box-drawing flag where FNWINDOW moves it,
   // to the left and back; what the snapshot puts back has none.
   CLS
   FNWINDOW(0, 0, 24, 79, "S")
   @ 5, 10 TO 7, 20
   Check("box flag as drawn", ScreenBoxFlag(5, 10), .T.)
   FNWINDOW(5, 10, 7, 20, "R")
   FNWINDOW(5, 11, 7, 21, "R")
   Check("FNWINDOW R corner flag", ScreenBoxFlag(5, 12), .T.)
   Check("FNWINDOW R edge flag", ScreenBoxFlag(6, 12), .T.)
   Check("FNWINDOW R edge char", SubStr(ScreenRow(6), 13, 1), Chr(179))
   Check("FNWINDOW R strip put back", ScreenBoxFlag(6, 11), .F.)
   FNWINDOW(5, 12, 7, 22, "L")
   Check("FNWINDOW L flag", ScreenBoxFlag(7, 21), .T.)
   Check("FNWINDOW L strip put back", ScreenBoxFlag(7, 22), .F.)
   // Down and up, a block of rows at a time: each row lands whole with its
   // flags, the rows taken in the order that reads each before it is
   // written over (else a row would come out twice).
   CLS
   FNWINDOW(0, 0, 24, 79, "S")
   @ 5, 10 TO 7, 20
   @ 6, 12 SAY "mid"
   FNWINDOW(5, 10, 7, 20, "D")
   // row, column, character, box flag
   FOR EACH aRow IN { { 6, 10, Chr(218), .T. }, { 7, 10, Chr(179), .T. }, { 7, 12, "m", .F. }, ;
         { 8, 20, Chr(217), .T. }, { 5, 10, " ", .F. } }
      Check("FNWINDOW D char " + hb_ValToExp(aRow), SubStr(ScreenRow(aRow[1]), aRow[2] + 1, 1), aRow[3])
      Check("FNWINDOW D flag " + hb_ValToExp(aRow), ScreenBoxFlag(aRow[1], aRow[2]), aRow[4])
   NEXT
   FNWINDOW(6, 10, 8, 20, "U")
   FOR EACH aRow IN { { 5, 10, Chr(218), .T. }, { 6, 12, "m", .F. }, { 7, 15, Chr(196), .T. }, ;
         { 8, 10, " ", .F. } }
      Check("FNWINDOW U char " + hb_ValToExp(aRow), SubStr(ScreenRow(aRow[1]), aRow[2] + 1, 1), aRow[3])
      Check("FNWINDOW U flag " + hb_ValToExp(aRow), ScreenBoxFlag(aRow[1], aRow[2]), aRow[4])
   NEXT
   // A window slid across a box of the background: the box's cells it
   // uncovers come back from the snapshot as box cells.
   CLS
   @ 15, 10 TO 17, 20
   FNWINDOW(0, 0, 24, 79, "S")
   @ 16, 21 SAY "W"
   FNWINDOW(16, 21, 16, 21, "L")
   FNWINDOW(16, 20, 16, 20, "L")
   Check("FNWINDOW over a box", SubStr(ScreenRow(16), 20, 2), "W" + Chr(179))
   Check("FNWINDOW box edge put back", ScreenBoxFlag(16, 20), .T.)
   Check("FNWINDOW window cell no box", ScreenBoxFlag(16, 19), .F.)
   RETURN

// Rows a scroll moves carry their box-drawing flags, in both directions;
// the blanked row and the viewer's text have none.
STATIC PROCEDURE BoxesUnderBulkMoves()
   LOCAL aRow
   CLS
   @ 10, 10 TO 12, 20
   FNSCROLL("U", 10, 12, 1)
   // row, column, character, box flag
   FOR EACH aRow IN { { 10, 10, Chr(179), .T. }, { 11, 10, Chr(192), .T. }, ;
         { 11, 15, Chr(196), .T. }, { 12, 10, " ", .F. }, { 10, 9, " ", .F. } }
      Check("scrolled box char " + hb_ValToExp(aRow), SubStr(ScreenRow(aRow[1]), aRow[2] + 1, 1), aRow[3])
      Check("scrolled box flag " + hb_ValToExp(aRow), ScreenBoxFlag(aRow[1], aRow[2]), aRow[4])
   NEXT
   FNSCROLL("D", 10, 12, 1)
   Check("scrolled down char", SubStr(ScreenRow(12), 11, 1), Chr(192))
   Check("scrolled down side flag", ScreenBoxFlag(11, 10), .T.)
   Check("scrolled down flag", ScreenBoxFlag(12, 10), .T.)
   Check("scrolled down blank", ScreenBoxFlag(10, 10), .F.)

   CLS
   hb_MemoWrit("BOXED.TXT", "Text over a box" + Chr(13) + Chr(10))
   @ 2, 0 TO 23, 79 DOUBLE
   hb_keyPut(K_ESC)
   FNVIEW("BOXED.TXT")
   Check("viewer over a box text", Left(ScreenRow(3), 15), "Text over a box")
   Check("viewer over a box flag", ScreenBoxFlag(3, 0), .F.)
   Check("viewer over a box blank flag", ScreenBoxFlag(12, 0), .F.)
   FErase("BOXED.TXT")
   RETURN

STATIC PROCEDURE Viewer()
   LOCAL nLine, cText := "", nAttr
   FOR nLine := 1 TO 60
      cText += "Line " + StrZero(nLine, 2) + " of the report" + Chr(13) + Chr(10)
   NEXT
   hb_MemoWrit("REPORT.TXT", cText)
   CLS
   // PgDn as the program puts it: code 3, then Esc.
   hb_keyPut(K_PGDN)
   hb_keyPut(K_ESC)
   Check("FNVIEW answer", FNVIEW("REPORT.TXT"), .T.)
   Check("FNVIEW first row after PgDn", Left(ScreenRow(3), 24), "Line 22 of the report   ")
   Check("FNVIEW last row after PgDn", Left(ScreenRow(23), 7), "Line 42")
   hb_keyPut(K_END)
   hb_keyPut(K_DOWN)
   hb_keyPut(K_UP)
   hb_keyPut(Asc("Q"))
   Check("FNVIEW End", FNVIEW("REPORT.TXT"), .T.)
   // End shows the last 21 lines; Down there and Up again come back to them.
   Check("FNVIEW End first row", Left(ScreenRow(3), 7), "Line 40")
   Check("FNVIEW End last row", Left(ScreenRow(23), 7), "Line 60")
   // Keys with their Shift state, as Harbour's extended codes give them:
   // Shift+Right moves 10 columns; Ctrl+C redraws and is no PgDn.
   nAttr := ScreenAttr(3, 0)
   hb_keyPut(ExtendedKey(HB_KX_HOME, 0))
   hb_keyPut(ExtendedKey(Asc("C"), HB_KF_CTRL))
   hb_keyPut(K_ESC)
   FNVIEW("REPORT.TXT")
   Check("FNVIEW Ctrl+C is no PgDn", Left(ScreenRow(3), 7), "Line 01")
   hb_keyPut(ExtendedKey(HB_KX_RIGHT, HB_KF_SHIFT))
   hb_keyPut(ExtendedKey(HB_KX_PGUP, HB_KF_SHIFT))
   hb_keyPut(K_ESC)
   Check("FNVIEW Shift+Right", FNVIEW("REPORT.TXT"), .T.)
   Check("FNVIEW 10 columns on", Left(ScreenRow(3), 11), " the report")
   Check("FNVIEW Shift+PgUp colour", ScreenAttr(3, 0) != nAttr, .T.)
   hb_keyPut(ExtendedKey(HB_KX_PGDN, HB_KF_SHIFT))
   hb_keyPut(K_ESC)
   FNVIEW("REPORT.TXT")
   Check("FNVIEW Shift+PgDn base colour", ScreenAttr(3, 0), nAttr)
   Check("FNVIEW missing file", FNVIEW("NOSUCH.TXT"), .F.)
   Check("FNVIEW not a text", FNVIEW(12), .F.)
   FErase("REPORT.TXT")
   RETURN

STATIC PROCEDURE Directories()
   Check("FNMKDIR", FNMKDIR("FNT_DIR"), .T.)
   Check("made", hb_DirExists("FNT_DIR"), .T.)
   Check("FNMKDIR again", FNMKDIR("FNT_DIR"), .F.)
   Check("FNCHDIR", FNCHDIR("FNT_DIR"), .T.)
   Check("FNCHDIR back", FNCHDIR(".."), .T.)
   Check("FNRMDIR", FNRMDIR("FNT_DIR"), .T.)
   Check("removed", hb_DirExists("FNT_DIR"), .F.)
   Check("FNRMDIR gone", FNRMDIR("FNT_DIR"), .F.)
   Check("FNMKDIR 71 characters", FNMKDIR(Replicate("A", 71)), .F.)
   Check("FNMKDIR number", FNMKDIR(5), .F.)
   Check("FNCHDIR no drive", FNCHDIR("Q:\"), .F.)
   Check("FNSETDRIVE", FNSETDRIVE("D", "."), .T.)
   Check("FNCHDIR D:", FNCHDIR("D:\"), .T.)
   Check("FNSETDRIVE not a directory", FNSETDRIVE("E", "./no/such/dir"), .F.)
   RETURN

STATIC PROCEDURE SystemAndSound()
   Check("DOSVER type", ValType(DOSVER()), "N")
   Check("CPU", CPU(), 3)
   Check("FNLANNUM", FNLANNUM(), 0)
   Check("FNFILES 20", FNFILES(20), 0)
   Check("SOUND", SOUND(440, 1), NIL)
   Check("SOUND by text", SOUND(Chr(184) + Chr(1), Chr(1)), NIL)
   Check("SOUND out of range", SOUND(1, 1), NIL)
   Check("FNMRESET", FNMRESET(), MPresent())
   // The picture shows until a key, then the screen is the blank text page.
   @ 0, 0 SAY "before the picture"
   hb_keyPut(K_SPACE)
   Check("GRAPHICS", GRAPHICS(), NIL)
   Check("GRAPHICS leaves a blank page", ScreenRow(0), Space(80))
   Check("GRAPHICS blank attribute", ScreenAttr(24, 79), 7)
   // After the mode set the cursor is home and shown, wherever it was.
   SetPos(10, 20)
   SetCursor(0)
   hb_keyPut(K_SPACE)
   GRAPHICS()
   Check("GRAPHICS cursor row", Row(), 0)
   Check("GRAPHICS cursor column", Col(), 0)
   Check("GRAPHICS cursor shown", SetCursor(), 1)
   RETURN

STATIC PROCEDURE IndexedByDocumentCode()
   LOCAL aCodes := { "11", "12", "13", "14", "15", "16", "17", "18", "19", "UL" }
   LOCAL n, cLast, lOrdered := .T., nCount := 0
   FErase("VOUCHERS.DBF")
   FErase("VOUCHERS.NTX")
   dbCreate("VOUCHERS", { { "CODE", "C", 2, 0 }, { "NUM", "N", 7, 0 } })
   USE VOUCHERS NEW EXCLUSIVE
   FOR n := 1 TO 100000
      dbAppend()
      FIELD->CODE := aCodes[ (n * 7) % 10 + 1 ]
      FIELD->NUM := 100001 - n
   NEXT
   INDEX ON FNLDDOC(CODE) + Str(NUM, 7) TO VOUCHERS
   dbGoTop()
   cLast := ""
   DO WHILE !Eof()
      IF FNLDDOC(FIELD->CODE) + Str(FIELD->NUM, 7) < cLast
         lOrdered := .F.
      ENDIF
      cLast := FNLDDOC(FIELD->CODE) + Str(FIELD->NUM, 7)
      nCount++
      dbSkip()
   ENDDO
   Check("index holds every record", nCount, 100000)
   Check("index in order of FNLDDOC", lOrdered, .T.)
   dbGoTop()
   // Ordering codes: 16 (PJ) sorts as 22, before 11 (CR) as 23.
   Check("first record's code", FIELD->CODE, "17")
   dbCloseArea()

   USE VOUCHERS NEW
   SET INDEX TO VOUCHERS
   Check("reopened key", IndexKey(0), "FNLDDOC(CODE) + Str(NUM, 7)")
   Check("dbSeek(FNLDDOC(16))", dbSeek(FNLDDOC("16")), .T.)
   Check("found code", FIELD->CODE, "16")
   Check("dbSeek(FNLDDOC(UL))", dbSeek(FNLDDOC("UL")), .T.)
   Check("dbSeek(FNLDDOC(10))", dbSeek(FNLDDOC("10")), .F.)
   dbCloseArea()
   RETURN

// Harbour's extended key code of a key or character with modifiers.
STATIC FUNCTION ExtendedKey(nKey, nFlags)
   RETURN hb_bitOr(0x41000000, hb_bitShift(nFlags, 16), nKey)

STATIC FUNCTION ScreenRow(nRow)
   LOCAL cCells := SaveScreen(nRow, 0, nRow, 79), cText := "", n
   FOR n := 1 TO Len(cCells) STEP 2
      cText += SubStr(cCells, n, 1)
   NEXT
   RETURN cText

STATIC FUNCTION ScreenAttr(nRow, nCol)
   RETURN Asc(SubStr(SaveScreen(nRow, nCol, nRow, nCol), 2, 1))

#pragma BEGINDUMP
#include "hbapi.h"
#include "hbapigt.h"

/* Whether a cell of the screen carries Harbour's box-drawing flag. */
HB_FUNC( SCREENBOXFLAG )
{
   int iColor = 0;
   HB_BYTE bAttr = 0;
   HB_USHORT usChar = 0;
   hb_gtGetScrChar( hb_parni( 1 ), hb_parni( 2 ), &iColor, &bAttr, &usChar );
   hb_retl( ( bAttr & HB_GT_ATTR_BOX ) != 0 );
}
#pragma ENDDUMP
