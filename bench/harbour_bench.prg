// SPDX-License-Identifier: MIT
// Speed of the routines called from a Harbour program (reported, not
// asserted; compare the ratios, measured in one run):
//   FNLDDOC through the binding (within 1.3x, the aim) beside a trivial native function that
//   returns a string, and beside the same lookup written in Clipper code;
//   FNIL(5, 17) on a screen field (within 2 us, the aim); an index keyed by FNLDDOC beside one
//   keyed by the plain field;
//   the screen routines on Harbour's screen: FNWINDOW's save of the page and a move of a 20x60
//   window, FNSCROLL of 21 rows, and a key FNVIEW takes (its page drawn, the screen shown, the
//   next key read: the showing and the key wait weigh most), beside Harbour's own SaveScreen()
//   and RestScreen() of the page. Run it in an empty directory.
//
//   build/default/harbour/harbour_bench [calls] [records] [screen calls]
#include "inkey.ch"
#include "set.ch"

PROCEDURE Main(cCalls, cRecords, cScreenCalls)
   LOCAL nCalls := iif(cCalls == NIL, 1000000, Val(cCalls))
   LOCAL nRecords := iif(cRecords == NIL, 200000, Val(cRecords))
   LOCAL nScreenCalls := iif(cScreenCalls == NIL, 5000, Val(cScreenCalls))
   LOCAL nEmpty, nNative, nBinding, nClipper, nFnil, nPlain, nKeyed, aTimes, aScreen
   SetMode(25, 80)
   CLS
   @ 5, 0 SAY "Amount:  1,234.50"
   aTimes := PerCall({ {|| NIL }, {|| TRIVIAL_STR("16") }, {|| FNLDDOC("16") }, ;
      {|| LdDocInClipper("16") }, {|| FNIL(5, 17) } }, nCalls)
   nEmpty := aTimes[1]
   nNative := aTimes[2]
   nBinding := aTimes[3]
   nClipper := aTimes[4]
   nFnil := aTimes[5]
   aScreen := ScreenTimes(nScreenCalls)
   nPlain := IndexTime(nRecords, .F.)
   nKeyed := IndexTime(nRecords, .T.)
   CLS
   OutStd(hb_StrFormat("(the loop alone          %7.1f ns a call; every figure includes it)", nEmpty) + hb_eol())
   OutStd(hb_StrFormat("FNLDDOC via the binding  %7.1f ns a call", nBinding) + hb_eol())
   OutStd(hb_StrFormat("trivial native string    %7.1f ns a call", nNative) + hb_eol())
   OutStd(hb_StrFormat("FNLDDOC/trivial %.2f with the loop, %.2f without it", ;
      nBinding / nNative, (nBinding - nEmpty) / Max(nNative - nEmpty, 1)) + hb_eol())
   OutStd(hb_StrFormat("FNLDDOC in Clipper code  %7.1f ns a call", nClipper) + hb_eol())
   OutStd(hb_StrFormat("FNIL(5, 17)              %7.1f ns a call", nFnil) + hb_eol())
   OutStd(hb_StrFormat("FNWINDOW save of the page %7.0f ns a call", aScreen[1]) + hb_eol())
   OutStd(hb_StrFormat("FNWINDOW move of 20x60    %7.0f ns a call", aScreen[2]) + hb_eol())
   OutStd(hb_StrFormat("FNSCROLL of 21 rows       %7.0f ns a call", aScreen[3]) + hb_eol())
   OutStd(hb_StrFormat("FNVIEW key with its page  %7.0f ns a key", aScreen[6]) + hb_eol())
   OutStd(hb_StrFormat("SaveScreen() of the page  %7.0f ns a call", aScreen[4]) + hb_eol())
   OutStd(hb_StrFormat("RestScreen() of the page  %7.0f ns a call", aScreen[5]) + hb_eol())
   OutStd(hb_StrFormat("INDEX ON CODE+Str(NUM,7)          %6.0f ns a record", nPlain) + hb_eol())
   OutStd(hb_StrFormat("INDEX ON FNLDDOC(CODE)+Str(NUM,7) %6.0f ns a record", nKeyed) + hb_eol())
   RETURN

// Nanoseconds a call of each block in a loop of Eval(), as a program calls
// it: the best of nine rounds, since other work on the machine only adds
// time. The blocks take turns within each round, so a busy spell of the
// machine weighs on all of them alike and their ratios hold.
STATIC FUNCTION PerCall(aCalls, nCalls)
   LOCAL n, nRound, nStart, nTime, i, bCall
   LOCAL aBest := Array(Len(aCalls))
   FOR nRound := 1 TO 9
      FOR i := 1 TO Len(aCalls)
         bCall := aCalls[i]
         nStart := hb_MilliSeconds()
         FOR n := 1 TO nCalls
            Eval(bCall)
         NEXT
         nTime := hb_MilliSeconds() - nStart
         aBest[i] := iif(aBest[i] == NIL, nTime, Min(aBest[i], nTime))
      NEXT
   NEXT
   FOR i := 1 TO Len(aCalls)
      aBest[i] := aBest[i] * 1000000 / nCalls
   NEXT
   RETURN aBest

// The screen routines on a full page of text with a box on it. A move goes
// right and then back left, so each call is two moves and the screen ends
// as it started; a scroll of 21 rows moves a row of text along the page.
STATIC FUNCTION ScreenTimes(nCalls)
   LOCAL nLine, cPage, aTimes
   CLS
   FOR nLine := 0 TO 24
      @ nLine, 0 SAY PadR(Replicate(Chr(65 + nLine % 26), 79), 80) COLOR "W/B"
   NEXT
   @ 4, 12 TO 18, 60 DOUBLE
   cPage := SaveScreen(0, 0, 24, 79)
   aTimes := PerCall({ {|| FNWINDOW(0, 0, 24, 79, "S") }, ;
      {|| FNWINDOW(2, 10, 21, 69, "R"), FNWINDOW(2, 11, 21, 70, "L") }, ;
      {|| FNSCROLL("U", 2, 22, 1) }, ;
      {|| SaveScreen(0, 0, 24, 79) }, {|| RestScreen(0, 0, 24, 79, cPage) } }, nCalls)
   aTimes[2] /= 2
   AAdd(aTimes, ViewerKey(Max(Int(nCalls / 1000), 2)))
   RETURN aTimes

// A key the viewer takes: FNVIEW given 100 keys that each draw a page
// (PgDn and PgUp in turn) against FNVIEW given Esc alone, so the cost of
// opening and leaving is taken out. Each key also shows the screen and
// waits for the next key. Best of three rounds.
STATIC FUNCTION ViewerKey(nViews)
   LOCAL nLine, cText := "", aKeys := {}, nRound, nBest, nPages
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
   FOR nRound := 1 TO 3
      nPages := Views(nViews, aKeys) - Views(nViews, { K_ESC })
      nBest := iif(nBest == NIL, nPages, Min(nBest, nPages))
   NEXT
   FErase("BENCH.TXT")
   RETURN nBest * 1000000 / (nViews * 100)

STATIC FUNCTION Views(nViews, aKeys)
   LOCAL n, nStart := hb_MilliSeconds()
   FOR n := 1 TO nViews
      hb_keyPut(aKeys)
      FNVIEW("BENCH.TXT")
   NEXT
   RETURN hb_MilliSeconds() - nStart

STATIC FUNCTION IndexTime(nRecords, lKeyed)
   LOCAL aCodes := { "11", "12", "13", "14", "15", "16", "17", "18", "19", "UL" }
   LOCAL n, nStart, nTime
   dbCreate("BENCH", { { "CODE", "C", 2, 0 }, { "NUM", "N", 7, 0 } })
   USE BENCH NEW EXCLUSIVE
   FOR n := 1 TO nRecords
      dbAppend()
      FIELD->CODE := aCodes[ (n * 7) % 10 + 1 ]
      FIELD->NUM := n
   NEXT
   nStart := hb_MilliSeconds()
   IF lKeyed
      INDEX ON FNLDDOC(CODE) + Str(NUM, 7) TO BENCH
   ELSE
      INDEX ON CODE + Str(NUM, 7) TO BENCH
   ENDIF
   nTime := hb_MilliSeconds() - nStart
   dbCloseArea()
   FErase("BENCH.DBF")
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
