// SPDX-License-Identifier: MIT
// Speed of the routines called from a Harbour program (reported, not
// asserted; compare the ratios, measured in one run). Every figure is the
// median of nine rounds with the lowest and highest; the calls compared
// take turns within each round, and a ratio is taken within each round and
// then summarised, so a busy spell of the machine weighs on both sides:
//   FNLDDOC through the binding (within 1.3x, the aim) beside a trivial native function that
//   returns a string, and beside the same lookup written in Clipper code;
//   FNIL(5, 17) on a screen field (within 2 us, the aim); an index keyed by FNLDDOC beside one
//   keyed by the plain field;
//   the screen routines on Harbour's screen: FNWINDOW's save of the page and a move of a 20x60
//   window, FNSCROLL of 21 rows, and the CPU time of a key FNVIEW takes (its page drawn, the
//   screen shown, the next key read; the beeps at its start and end sleep and are not in it),
//   beside Harbour's own SaveScreen() and RestScreen() of the page, the same move made with
//   SaveScreen() and RestScreen() in one display update as FNWINDOW's is (the same cells
//   changed, so the same redraw), and Scroll() of the same rows. Run it in an empty directory.
//
//   build/default/harbour/harbour_bench [calls] [records] [screen calls]
#include "inkey.ch"
#include "set.ch"

PROCEDURE Main(cCalls, cRecords, cScreenCalls)
   LOCAL nCalls := iif(cCalls == NIL, 1000000, Val(cCalls))
   LOCAL nRecords := iif(cRecords == NIL, 200000, Val(cRecords))
   LOCAL nScreenCalls := iif(cScreenCalls == NIL, 5000, Val(cScreenCalls))
   LOCAL aRounds, aIndex, aScreen, aViewer, aNet := {}, n
   SetMode(25, 80)
   CLS
   @ 5, 0 SAY "Amount:  1,234.50"
   aRounds := Rounds({ {|| NIL }, {|| TRIVIAL_STR("16") }, {|| FNLDDOC("16") }, ;
      {|| LdDocInClipper("16") }, {|| FNIL(5, 17) } }, nCalls)
   // The ratio net of the loop, round by round: each round's loop taken
   // from that round's own two figures.
   FOR n := 1 TO Len(aRounds[1])
      AAdd(aNet, (aRounds[3][n] - aRounds[1][n]) / Max(aRounds[2][n] - aRounds[1][n], 0.001))
   NEXT
   aScreen := ScreenRounds(nScreenCalls)
   aViewer := ViewerKey(Max(Int(nScreenCalls / 1000), 2))
   aIndex := IndexTimes(nRecords)
   CLS
   OutStd("ns a call: median (lowest - highest) of 9 rounds" + hb_eol())
   Report("(the loop alone; every figure includes it)", aRounds[1])
   Report("FNLDDOC via the binding", aRounds[3])
   Report("trivial native string", aRounds[2])
   Report("FNLDDOC / trivial, with the loop", Ratios(aRounds[3], aRounds[2]), .T.)
   Report("FNLDDOC / trivial, net of the loop", aNet, .T.)
   Report("FNLDDOC in Clipper code", aRounds[4])
   Report("FNIL(5, 17)", aRounds[5])
   Report("FNWINDOW save of the page", aScreen[1])
   Report("FNWINDOW move of 20x60", aScreen[2])
   Report("FNSCROLL of 21 rows", aScreen[3])
   Report("SaveScreen() of the page", aScreen[4])
   Report("RestScreen() of the page", aScreen[5])
   Report("the same move by Save+RestScreen()", aScreen[6])
   Report("Scroll() of the same 21 rows", aScreen[7])
   Report("FNWINDOW save / SaveScreen()", Ratios(aScreen[1], aScreen[4]), .T.)
   Report("FNWINDOW move / Save+RestScreen()", Ratios(aScreen[2], aScreen[6]), .T.)
   Report("FNSCROLL / Scroll()", Ratios(aScreen[3], aScreen[7]), .T.)
   Report("FNVIEW key with its page, CPU", aViewer)
   Report("INDEX ON CODE+Str(NUM,7), a record", aIndex[1])
   Report("INDEX ON FNLDDOC(CODE)+Str(NUM,7), a record", aIndex[2])
   Report("keyed / plain INDEX", Ratios(aIndex[2], aIndex[1]), .T.)
   RETURN

// One line of the report: the median of the rounds, and their lowest and
// highest.
STATIC PROCEDURE Report(cWhat, aValues, lRatio)
   LOCAL a := ASort(AClone(aValues))
   LOCAL nMedian := iif(Len(a) % 2 == 1, a[(Len(a) + 1) / 2], (a[Len(a) / 2] + a[Len(a) / 2 + 1]) / 2)
   IF lRatio == .T.
      OutStd(hb_StrFormat("%-44s %7.2fx (%.2f - %.2f)", cWhat, nMedian, a[1], a[Len(a)]) + hb_eol())
   ELSE
      OutStd(hb_StrFormat("%-44s %9.1f (%.1f - %.1f)", cWhat, nMedian, a[1], a[Len(a)]) + hb_eol())
   ENDIF
   RETURN

// Round by round, a / b.
STATIC FUNCTION Ratios(a, b)
   LOCAL aRatio := {}, n
   FOR n := 1 TO Len(a)
      AAdd(aRatio, a[n] / Max(b[n], 0.001))
   NEXT
   RETURN aRatio

// Nanoseconds a call of each block in a loop of Eval(), as a program calls
// it, in nine rounds: for each block the figure of every round. The blocks
// take turns within each round.
STATIC FUNCTION Rounds(aCalls, nCalls)
   LOCAL n, nRound, nStart, i, bCall
   LOCAL aTimes := Array(Len(aCalls))
   FOR i := 1 TO Len(aCalls)
      aTimes[i] := {}
   NEXT
   FOR nRound := 1 TO 9
      FOR i := 1 TO Len(aCalls)
         bCall := aCalls[i]
         nStart := hb_MilliSeconds()
         FOR n := 1 TO nCalls
            Eval(bCall)
         NEXT
         AAdd(aTimes[i], (hb_MilliSeconds() - nStart) * 1000000 / nCalls)
      NEXT
   NEXT
   RETURN aTimes

// The screen routines on a full page of text with a box on it. A move goes
// right and then back left, so each call is two moves and the screen ends
// as it started; a scroll of 21 rows moves a row of text along the page.
STATIC FUNCTION ScreenRounds(nCalls)
   LOCAL nLine, cPage, cLeft, cRight, aTimes, n
   CLS
   FOR nLine := 0 TO 24
      @ nLine, 0 SAY PadR(Replicate(Chr(65 + nLine % 26), 79), 80) COLOR "W/B"
   NEXT
   @ 4, 12 TO 18, 60 DOUBLE
   cPage := SaveScreen(0, 0, 24, 79)
   cLeft := SaveScreen(2, 10, 21, 10)
   cRight := SaveScreen(2, 70, 21, 70)
   aTimes := Rounds({ {|| FNWINDOW(0, 0, 24, 79, "S") }, ;
      {|| FNWINDOW(2, 10, 21, 69, "R"), FNWINDOW(2, 11, 21, 70, "L") }, ;
      {|| FNSCROLL("U", 2, 22, 1) }, ;
      {|| SaveScreen(0, 0, 24, 79) }, {|| RestScreen(0, 0, 24, 79, cPage) }, ;
      {|| DispBegin(), RestScreen(2, 11, 21, 70, SaveScreen(2, 10, 21, 69)), ;
          RestScreen(2, 10, 21, 10, cLeft), DispEnd(), ;
          DispBegin(), RestScreen(2, 10, 21, 69, SaveScreen(2, 11, 21, 70)), ;
          RestScreen(2, 70, 21, 70, cRight), DispEnd() }, ;
      {|| Scroll(2, 2, 22, 78, 1) } }, nCalls)
   FOR n := 1 TO Len(aTimes[2])
      aTimes[2][n] /= 2
      aTimes[6][n] /= 2
   NEXT
   RETURN aTimes

// The CPU time of a key the viewer takes: FNVIEW given 100 keys that each
// draw a page (PgDn and PgUp in turn) against FNVIEW given Esc alone, in
// the same round, so the cost of opening and leaving is taken out. Each key
// also shows the screen and waits for the next key. The viewer's beeps
// sleep, in wall time only: CPU time leaves them out. Nine rounds.
STATIC FUNCTION ViewerKey(nViews)
   LOCAL nLine, cText := "", aKeys := {}, nRound, aKey := {}
   FOR nLine := 1 TO 200
      cText += "Line " + StrZero(nLine, 3) + " " + Replicate("of the report ", 5) + Chr(13) + Chr(10)
   NEXT
   hb_MemoWrit("BENCH.TXT", cText)
   FOR nLine := 1 TO 50
      AAdd(aKeys, K_PGDN)
      AAdd(aKeys, K_PGUP)
   NEXT
   AAdd(aKeys, K_ESC)
   Set(_SET_TYPEAHEAD, Len(aKeys) + 1)  // all the keys fit before FNVIEW starts
   FOR nRound := 1 TO 9
      AAdd(aKey, (Views(nViews, aKeys) - Views(nViews, { K_ESC })) * 1000000000 / (nViews * 100))
   NEXT
   FErase("BENCH.TXT")
   RETURN aKey

// CPU seconds (user and system) of nViews views with these keys.
STATIC FUNCTION Views(nViews, aKeys)
   LOCAL n, nStart := hb_SecondsCPU(3)
   FOR n := 1 TO nViews
      hb_keyPut(aKeys)
      FNVIEW("BENCH.TXT")
   NEXT
   RETURN hb_SecondsCPU(3) - nStart

// Nanoseconds a record of INDEX ON the plain field and on FNLDDOC of it,
// over the same table, in nine rounds that take turns.
STATIC FUNCTION IndexTimes(nRecords)
   LOCAL aCodes := { "11", "12", "13", "14", "15", "16", "17", "18", "19", "UL" }
   LOCAL n, nRound, aPlain := {}, aKeyed := {}
   dbCreate("BENCH", { { "CODE", "C", 2, 0 }, { "NUM", "N", 7, 0 } })
   USE BENCH NEW EXCLUSIVE
   FOR n := 1 TO nRecords
      dbAppend()
      FIELD->CODE := aCodes[ (n * 7) % 10 + 1 ]
      FIELD->NUM := n
   NEXT
   FOR nRound := 1 TO 9
      AAdd(aPlain, IndexTime(nRecords, .F.))
      AAdd(aKeyed, IndexTime(nRecords, .T.))
   NEXT
   dbCloseArea()
   FErase("BENCH.DBF")
   RETURN { aPlain, aKeyed }

STATIC FUNCTION IndexTime(nRecords, lKeyed)
   LOCAL nStart, nTime
   nStart := hb_MilliSeconds()
   IF lKeyed
      INDEX ON FNLDDOC(CODE) + Str(NUM, 7) TO BENCH
   ELSE
      INDEX ON CODE + Str(NUM, 7) TO BENCH
   ENDIF
   nTime := hb_MilliSeconds() - nStart
   dbClearIndex()
   FErase("BENCH.NTX")
   RETURN nTime * 1000000 / nRecords

// The ordering code as Clipper code would give it, for comparison.
STATIC FUNCTION LdDocInClipper(cCode)
   STATIC s_hOrder := { "11" => "23", "12" => "24", "13" => "25", "14" => "26", "15" => "27", ;
      "16" => "22", "17" => "21", "18" => "28", "19" => "29" }
   LOCAL cKey := Left(cCode, 2)
   RETURN iif(cKey $ s_hOrder, s_hOrder[cKey], cCode)

#pragma BEGINDUMP
#include "hbapi.h"

/* The cheapest native function that takes a string and returns one. */
HB_FUNC( TRIVIAL_STR )
{
   hb_retc( hb_parc( 1 ) != NULL ? "22" : "" );
}
#pragma ENDDUMP
