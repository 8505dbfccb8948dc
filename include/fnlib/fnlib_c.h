/* SPDX-License-Identifier: MIT */
#ifndef FNLIB_FNLIB_C_H
#define FNLIB_FNLIB_C_H
/*
 * fnlib's C interface: the same library as fnlib/fnlib.h, for C11 and any
 * language that calls C (Python's ctypes among them). Nothing is thrown
 * across it: every failure is a status, and its text is the run's last
 * error (or, where no run is at hand, the calling thread's).
 *
 *   fnlib_run* run = NULL;
 *   if (fnlib_run_new(NULL, &run) != FNLIB_OK) puts(fnlib_last_error(NULL));
 *   fnlib_value code = fnlib_text("11", 2), answer;
 *   fnlib_call(run, "FNDOC", &code, 1, &answer);   // answer.text "CR", length 2
 *   fnlib_run_free(run);
 *
 * Texts are code page 437, the PC's character set, unless a function says
 * UTF-8; fnlib_to_cp437 and fnlib_to_utf8 convert. A parameter of the wrong
 * kind is no error: the routine gives its own answer for it, as in the
 * application. A run is used by one thread at a time; separate runs on
 * separate threads are independent.
 *
 * Functions that write text into a caller's buffer work as snprintf: they
 * write at most size - 1 bytes and a NUL (nothing when size is 0) and give
 * the length the whole text has, so a larger buffer can be tried.
 */
#include <stddef.h>
#include <stdint.h>

#include "fnlib/export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum fnlib_status {
  FNLIB_OK = 0,
  FNLIB_UNKNOWN_ROUTINE = 1, /* no routine of that name, or a null handle */
  FNLIB_UNKNOWN_KEY = 2,     /* a key name --keys does not take; no key pushed */
  FNLIB_BAD_OPTIONS = 3,     /* the root is not an existing directory; no run made */
  FNLIB_NOT_CP437 = 4,       /* a character code page 437 lacks, or bytes not UTF-8 */
  FNLIB_NO_MORE_KEYS = 5,    /* a routine waits for a key and none is left */
  FNLIB_TERMINAL = 6,        /* a host run's terminal cannot be used or went away */
  FNLIB_BAD_ARGUMENT = 7,    /* a null pointer where one is needed */
  FNLIB_FAILED = 8           /* anything else (memory ran out) */
} fnlib_status;

typedef enum fnlib_kind {
  FNLIB_NIL = 0,
  FNLIB_CHARACTER = 1,
  FNLIB_INTEGER = 2,
  FNLIB_FLOATING = 3,
  FNLIB_LOGICAL = 4
} fnlib_kind;

/* A value of the application's language. A character value's text is
 * code page 437 with its length (it may hold NUL bytes); a result's text
 * belongs to the run and stands until its next call. */
typedef struct fnlib_value {
  fnlib_kind kind;
  const char* text; /* FNLIB_CHARACTER */
  size_t length;
  int64_t integer; /* FNLIB_INTEGER */
  double floating; /* FNLIB_FLOATING */
  int logical;     /* FNLIB_LOGICAL: 0 or 1 */
} fnlib_value;

FNLIB_API fnlib_value fnlib_nil(void);
FNLIB_API fnlib_value fnlib_text(const char* text, size_t length);
FNLIB_API fnlib_value fnlib_integer(int64_t number);
FNLIB_API fnlib_value fnlib_floating(double number);
FNLIB_API fnlib_value fnlib_logical(int value);

typedef struct fnlib_options {
  int host;             /* 0: the modelled PC; 1: this computer */
  uint8_t mode;         /* the video mode the PC starts in (3) */
  const char* root;     /* drive C:, UTF-8; NULL is the current directory */
  uint16_t dos_version; /* major | minor << 8 (5) */
  uint8_t station;      /* the network station number (0) */
} fnlib_options;

/* The defaults, as a null options pointer gives them. */
FNLIB_API fnlib_options fnlib_default_options(void);

/* "1.1.0", and its parts, of the library the program runs with. */
FNLIB_API const char* fnlib_version_string(void);
FNLIB_API void fnlib_version(int* major, int* minor, int* patch);

typedef struct fnlib_run fnlib_run;

/* Makes a run (options NULL: the defaults). On failure *run is NULL and
 * fnlib_last_error(NULL) says why. */
FNLIB_API fnlib_status fnlib_run_new(const fnlib_options* options, fnlib_run** run);
FNLIB_API void fnlib_run_free(fnlib_run* run); /* NULL is fine */

/* The text of the run's last failure ("" when none); for NULL, of the last
 * failure on this thread that had no run (a failed fnlib_run_new). It
 * stands until the next failure of the same. */
FNLIB_API const char* fnlib_last_error(const fnlib_run* run);

/* A routine found once by name (ignoring case), NULL when there is none. */
typedef const struct fnlib_routine_entry* fnlib_routine;
FNLIB_API fnlib_routine fnlib_find(const char* name);
FNLIB_API const char* fnlib_routine_name(fnlib_routine routine); /* "" for NULL */
/* The routines, in the table's order: names 0 to fnlib_routine_count() - 1. */
FNLIB_API size_t fnlib_routine_count(void);
FNLIB_API const char* fnlib_routine_at(size_t index); /* NULL past the end */

/* Calls a routine with count parameters (numbered from 1) and writes its
 * result to *result (NULL: not wanted). */
FNLIB_API fnlib_status fnlib_call(fnlib_run* run, const char* name, const fnlib_value* args,
                                  size_t count, fnlib_value* result);
FNLIB_API fnlib_status fnlib_call_routine(fnlib_run* run, fnlib_routine routine,
                                          const fnlib_value* args, size_t count,
                                          fnlib_value* result);

/* Keys by the names fnrun's --keys takes ("PgDn S-PgUp Esc"), all or none;
 * or one key by its ASCII and scan codes. */
FNLIB_API fnlib_status fnlib_push_keys(fnlib_run* run, const char* names);
FNLIB_API fnlib_status fnlib_push_key(fnlib_run* run, uint8_t ascii, uint8_t scan, int shift);

/* The 80 x 25 text page: a cell's code (code page 437) and attribute, 0
 * outside the page; a row or the whole screen as code page 437 or as UTF-8
 * (each cell the character the PC draws, code 1 a smiley), the screen with
 * a line feed after each row. A row outside the page is "". */
FNLIB_API int fnlib_char_at(const fnlib_run* run, int row, int column);
FNLIB_API int fnlib_attr_at(const fnlib_run* run, int row, int column);
FNLIB_API size_t fnlib_row_text(const fnlib_run* run, int row, char* buffer, size_t size);
FNLIB_API size_t fnlib_row_utf8(const fnlib_run* run, int row, char* buffer, size_t size);
FNLIB_API size_t fnlib_screen_text(const fnlib_run* run, char* buffer, size_t size);
FNLIB_API size_t fnlib_screen_utf8(const fnlib_run* run, char* buffer, size_t size);
FNLIB_API int fnlib_video_mode(const fnlib_run* run);
/* Writes code page 437 text from (row, column) on, as @ ... SAY does. */
FNLIB_API fnlib_status fnlib_say(fnlib_run* run, int row, int column, const char* text,
                                 size_t length, uint8_t attribute);

/* A host run gives its terminal back and takes it again. */
FNLIB_API fnlib_status fnlib_suspend(fnlib_run* run);
FNLIB_API fnlib_status fnlib_resume(fnlib_run* run);

/* UTF-8 as code page 437, all or none (FNLIB_NOT_CP437, with the character
 * in fnlib_last_error(NULL)); *length is the length of the whole result.
 * Code page 437 text as UTF-8: codes below 80h as they are. */
FNLIB_API fnlib_status fnlib_to_cp437(const char* utf8, size_t utf8_length, char* buffer,
                                      size_t size, size_t* length);
FNLIB_API size_t fnlib_to_utf8(const char* cp437, size_t cp437_length, char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* FNLIB_FNLIB_C_H */
