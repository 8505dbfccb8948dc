// Speed of the routines called from a Harbour program (reported, not
// asserted; compare the ratios, measured in one run):
//   FNLDDOC through the binding (within 1.3x, the aim) beside a trivial native function that
//   returns a string, and beside the same lookup written in Clipper code;
//   FNIL(5, 17) on a screen field (within 2 us, the aim); an index keyed by FNLDDOC beside one
//   keyed by the plain field.
//
//   build/default/harbour/harbour_bench [calls] [records]
#include "inkey.ch"

PROCEDURE Main(cCalls, cRecords)
   LOCAL nCalls := iif(cCalls == NIL, 1000000, Val(cCalls))
   LOCAL nRecords := iif(cRecords == NIL, 200000, Val(cRecords))
   LOCAL nEmpty, nNative, nBinding, nClipper, nFnil, nPlain, nKeyed, aTimes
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
