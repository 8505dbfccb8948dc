/* SPDX-License-Identifier: MIT */
/* The C interface from a C11 program: each case prints what failed; the
 * exit status is the number of failures. */
#include <fnlib/fnlib_c.h>
#include <stdio.h>
#include <string.h>

/* Drives the C interface through one run made with default options, comparing statuses, values and
   screen contents with fixed answers. The cases share that run, its screen and its key queue, so
   their order matters: what one draws or leaves queued is there for the next. A failed check adds
   to the counter and the run goes on. Errors without a run are looked up with a null argument to
   fnlib_last_error. */
static int failures = 0;

/* The do-while makes the macro one statement, so it takes a semicolon and can be the body of a
   loop without braces, as in Routines. */
#define CHECK(cond)                                                \
  do {                                                             \
    if (!(cond)) {                                                 \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                  \
    }                                                              \
  } while (0)

/* The lengths are compared before memcmp, so it never reads past the shorter text; want itself
   can't hold a NUL, as strlen measures it. */
static int IsText(fnlib_value v, const char* want) {
  return v.kind == FNLIB_CHARACTER && v.length == strlen(want) && memcmp(v.text, want, v.length) == 0;
}

/* A failed call returns NIL, which IsText then refuses too. A text result belongs to the run, so
   it is checked before the next call replaces it. */
static fnlib_value Call1(fnlib_run* run, const char* name, fnlib_value arg) {
  fnlib_value result = fnlib_nil();
  if (fnlib_call(run, name, &arg, 1, &result) != FNLIB_OK) ++failures;
  return result;
}

static void Version(void) {
  /* No part of a version is -1, so an output left unwritten would show in the comparison. */
  int major = -1, minor = -1, patch = -1;
  char text[32];
  fnlib_version(&major, &minor, &patch);
  snprintf(text, sizeof text, "%d.%d.%d", major, minor, patch);
  CHECK(strcmp(text, fnlib_version_string()) == 0);
  CHECK(major == 1 && minor >= 1);
}

static void Calls(fnlib_run* run) {
  fnlib_value args[2];
  fnlib_value result;
  /* The lower-case spelling must find the routine listed as FNREV. */
  fnlib_routine rev = fnlib_find("fnrev");
  CHECK(IsText(Call1(run, "FNDOC", fnlib_text("11", 2)), "CR"));
  CHECK(IsText(Call1(run, "FNRDOC", fnlib_text("ZZ", 2)), "XX"));
  CHECK(rev != NULL && strcmp(fnlib_routine_name(rev), "FNREV") == 0);
  args[0] = fnlib_text("UL", 2);
  CHECK(fnlib_call_routine(run, rev, args, 1, &result) == FNLIB_OK && IsText(result, "99"));
  /* A wrong kind gets the routine's own answer. */
  CHECK(IsText(Call1(run, "FNDOC", fnlib_integer(11)), "  "));
  /* A text with its length: the NUL inside ends what the routine reads. */
  CHECK(IsText(Call1(run, "FNLDDOC", fnlib_text("1\0" "1", 3)), "1"));
  CHECK(fnlib_say(run, 5, 0, "Amount:  1,234.50", 17, 0x07) == FNLIB_OK);
  args[0] = fnlib_integer(5);
  args[1] = fnlib_floating(17.9);
  CHECK(fnlib_call(run, "FNIL", args, 2, &result) == FNLIB_OK && result.kind == FNLIB_INTEGER &&
        result.integer == 10);
  CHECK(fnlib_call(run, "DOSVER", NULL, 0, &result) == FNLIB_OK && result.integer == 5);
  CHECK(fnlib_call(run, "SOUND", NULL, 0, &result) == FNLIB_OK && result.kind == FNLIB_NIL);
}

static void Errors(fnlib_run* run) {
  fnlib_options options = fnlib_default_options();
  /* A marker that is never followed: finding NULL afterwards proves that the failed fnlib_run_new
     wrote to it. */
  fnlib_run* none = (fnlib_run*)1;
  /* Starts as an integer so that NIL after the failed call shows the result was cleared. */
  fnlib_value result = fnlib_integer(7);
  CHECK(fnlib_call(run, "NOSUCH", NULL, 0, &result) == FNLIB_UNKNOWN_ROUTINE);
  CHECK(strstr(fnlib_last_error(run), "NOSUCH") != NULL);
  CHECK(result.kind == FNLIB_NIL);
  CHECK(fnlib_call_routine(run, NULL, NULL, 0, NULL) == FNLIB_UNKNOWN_ROUTINE);
  CHECK(fnlib_find("NOSUCH") == NULL);
  /* Down is a known key, but the unknown name after it must keep it from being pushed as well. */
  CHECK(fnlib_push_keys(run, "Down Nope") == FNLIB_UNKNOWN_KEY);
  CHECK(strstr(fnlib_last_error(run), "Nope") != NULL);
  /* No key of that text was pushed: GRAPHICS finds none, and stays in mode 4. */
  CHECK(fnlib_call(run, "GRAPHICS", NULL, 0, NULL) == FNLIB_NO_MORE_KEYS);
  CHECK(fnlib_video_mode(run) == 4);
  /* The run can be used again after FNLIB_NO_MORE_KEYS: with one key queued the same routine ends,
     in mode 2. */
  CHECK(fnlib_push_keys(run, "x") == FNLIB_OK);
  CHECK(fnlib_call(run, "GRAPHICS", NULL, 0, NULL) == FNLIB_OK && fnlib_video_mode(run) == 2);
  options.root = "/nonexistent/fnlib";
  CHECK(fnlib_run_new(&options, &none) == FNLIB_BAD_OPTIONS && none == NULL);
  CHECK(strstr(fnlib_last_error(NULL), "/nonexistent/fnlib") != NULL);
  CHECK(fnlib_call(NULL, "FNDOC", NULL, 0, NULL) == FNLIB_BAD_ARGUMENT);
  CHECK(fnlib_call(run, "FNDOC", NULL, 1, NULL) == FNLIB_BAD_ARGUMENT);
  CHECK(fnlib_run_new(NULL, NULL) == FNLIB_BAD_ARGUMENT);
  fnlib_run_free(NULL);
}

static void Text(fnlib_run* run) {
  /* Eight characters in 15 bytes: three box characters of 3 bytes, a space, "caf", and an accented
     letter of 2. */
  const char* box = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9"; /* UTF-8 */
  char cp437[16];
  char row[400];
  size_t length = 0;
  CHECK(fnlib_to_cp437(box, strlen(box), cp437, sizeof cp437, &length) == FNLIB_OK);
  CHECK(length == 8 && memcmp(cp437, "\xC9\xCD\xBB caf\x82", 8) == 0);
  CHECK(fnlib_say(run, 0, 0, cp437, length, 0x1E) == FNLIB_OK);
  CHECK(fnlib_char_at(run, 0, 0) == 0xC9 && fnlib_attr_at(run, 0, 0) == 0x1E);
  /* Rows run from 0 to 24, so 25 is the first one off the screen. */
  CHECK(fnlib_char_at(run, 25, 0) == 0);
  /* 15 bytes for the text and one for each of the 80 - 8 = 72 blank cells make 87. */
  CHECK(fnlib_row_utf8(run, 0, row, sizeof row) == strlen(box) + 72);
  CHECK(strncmp(row, box, strlen(box)) == 0);
  CHECK(IsText(Call1(run, "FNCURCHR", fnlib_integer(0)), "\xC9"));
  CHECK(fnlib_to_utf8("\x82", 1, row, sizeof row) == 2 && strcmp(row, "\xC3\xA9") == 0);
  /* The euro sign has no place in code page 437, and the error names its code point. */
  CHECK(fnlib_to_cp437("ab\xE2\x82\xAC", 5, cp437, sizeof cp437, &length) == FNLIB_NOT_CP437);
  CHECK(strstr(fnlib_last_error(NULL), "U+20AC") != NULL);
  /* As snprintf: what fits and a NUL, and the whole length. */
  memset(row, '#', sizeof row);
  /* Three characters and the NUL fill the 4 bytes; the '#' in the fifth shows that nothing was
     written past them. */
  CHECK(fnlib_row_text(run, 0, row, 4) == 80 && memcmp(row, "\xC9\xCD\xBB\0#", 5) == 0);
  CHECK(fnlib_row_text(run, 0, NULL, 0) == 80);
  CHECK(fnlib_row_text(run, 30, row, sizeof row) == 0 && row[0] == '\0');
  /* Row 0 takes 15 + 72 + 1 = 88 bytes with its newline, and the other 24 rows 81 each: 88 + 1944
     = 2032. */
  CHECK(fnlib_screen_utf8(run, NULL, 0) == strlen(box) + 72 + 1 + 24 * 81);
  {
    /* 25 rows of 80 characters and a newline, 2025 bytes, and one more for the NUL. */
    static char screen[25 * 81 + 1];
    CHECK(fnlib_screen_text(run, screen, sizeof screen) == 25 * 81);
    CHECK(memcmp(screen, "\xC9\xCD\xBB caf\x82", 8) == 0 && screen[80] == '\n' && screen[81] == ' ');
  }
}

static void Routines(void) {
  /* The application's routines are all there; a routine added later only
     lengthens the list. */
  static const char* const kApplication[] = {
      "CPU",     "DOSVER",   "FNCHDIR",  "FNCSCAN1", "FNCSCAN2", "FNCURCHR", "FNDEFGET", "FNDOC",
      "FNFILES", "FNIL",     "FNLANNUM", "FNLDDOC",  "FNMKDIR",  "FNMRESET", "FNRDOC",   "FNREV",
      "FNRMDIR", "FNSCROLL", "FNVIEW",   "FNWINDOW", "GRAPHICS", "SOUND"};
  size_t i, j;
  CHECK(fnlib_routine_count() >= sizeof kApplication / sizeof kApplication[0]);
  for (j = 0; j < sizeof kApplication / sizeof kApplication[0]; ++j) {
    int listed = 0;
    for (i = 0; i < fnlib_routine_count(); ++i) listed |= strcmp(fnlib_routine_at(i), kApplication[j]) == 0;
    CHECK(listed);
  }
  /* Each listed name must lead through its handle back to itself. */
  for (i = 0; i < fnlib_routine_count(); ++i)
    CHECK(strcmp(fnlib_routine_name(fnlib_find(fnlib_routine_at(i))), fnlib_routine_at(i)) == 0);
  CHECK(fnlib_routine_at(fnlib_routine_count()) == NULL);
}

int main(void) {
  fnlib_run* run = NULL;
  Version();
  /* Without a run no case can start, so this ends the program at once with a failing status. */
  if (fnlib_run_new(NULL, &run) != FNLIB_OK) {
    fprintf(stderr, "no run: %s\n", fnlib_last_error(NULL));
    return 1;
  }
  Calls(run);
  Errors(run);
  Text(run);
  Routines();
  fnlib_run_free(run);
  if (failures == 0) printf("every case of the C interface passed\n");
  return failures;
}
