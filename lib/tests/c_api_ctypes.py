#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The C interface through Python's ctypes: routines called by name on
# libfnlib.so, with texts converted each way and errors as statuses.
#   c_api_ctypes.py LIBFNLIB
import ctypes
import sys

lib = ctypes.CDLL(sys.argv[1])


class Value(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("text", ctypes.c_char_p), ("length", ctypes.c_size_t),
                ("integer", ctypes.c_int64), ("floating", ctypes.c_double), ("logical", ctypes.c_int)]


NIL, CHARACTER, INTEGER, FLOATING, LOGICAL = range(5)
OK, UNKNOWN_ROUTINE, UNKNOWN_KEY = 0, 1, 2

lib.fnlib_version_string.restype = ctypes.c_char_p
lib.fnlib_last_error.restype = ctypes.c_char_p
lib.fnlib_last_error.argtypes = [ctypes.c_void_p]
lib.fnlib_run_new.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)]
lib.fnlib_run_free.argtypes = [ctypes.c_void_p]
lib.fnlib_call.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(Value), ctypes.c_size_t,
                           ctypes.POINTER(Value)]
lib.fnlib_push_keys.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
lib.fnlib_say.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
                          ctypes.c_uint8]
lib.fnlib_row_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t]
lib.fnlib_row_utf8.restype = ctypes.c_size_t
lib.fnlib_routine_count.restype = ctypes.c_size_t
lib.fnlib_routine_at.argtypes = [ctypes.c_size_t]
lib.fnlib_routine_at.restype = ctypes.c_char_p
lib.fnlib_to_cp437.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t,
                               ctypes.POINTER(ctypes.c_size_t)]

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def arg(x):
    if isinstance(x, bytes):
        return Value(CHARACTER, x, len(x), 0, 0.0, 0)
    if isinstance(x, bool):
        return Value(LOGICAL, None, 0, 0, 0.0, int(x))
    if isinstance(x, int):
        return Value(INTEGER, None, 0, x, 0.0, 0)
    return Value(NIL, None, 0, 0, 0.0, 0)


def call(run, name, *params):
    args = (Value * max(len(params), 1))(*[arg(p) for p in params])
    result = Value()
    status = lib.fnlib_call(run, name.encode(), args, len(params), ctypes.byref(result))
    if status != OK:
        return status, lib.fnlib_last_error(run).decode()
    if result.kind == CHARACTER:
        return ctypes.string_at(result.text, result.length)
    return {INTEGER: result.integer, LOGICAL: bool(result.logical), NIL: None}.get(result.kind)


def cp437(text):
    out = ctypes.create_string_buffer(256)
    length = ctypes.c_size_t()
    data = text.encode()
    status = lib.fnlib_to_cp437(data, len(data), out, len(out), ctypes.byref(length))
    return (status, lib.fnlib_last_error(None).decode()) if status != OK else out.raw[:length.value]


run = ctypes.c_void_p()
check("a run", lib.fnlib_run_new(None, ctypes.byref(run)), OK)
check("version", lib.fnlib_version_string().decode().split(".")[:2], ["1", "1"])
for code, voucher in [(b"11", b"CR"), (b"16", b"PJ"), (b"19", b"CN")]:
    check(f"FNDOC({code})", call(run, "FNDOC", code), voucher)
    check(f"FNRDOC({voucher})", call(run, "fnrdoc", voucher), code)
check("FNDOC(11)", call(run, "FNDOC", 11), b"  ")
check("DOSVER()", call(run, "DOSVER"), 5)
check("NOSUCH()", call(run, "NOSUCH"), (UNKNOWN_ROUTINE, "unknown routine NOSUCH"))
check("bad key", lib.fnlib_push_keys(run, b"Esc Nope"), UNKNOWN_KEY)

box = cp437("╔═╗ Ünï")
check("cp437", box, b"\xC9\xCD\xBB \x9An\x8B")
check("€", cp437("€"), (4, '"€" (U+20AC) has no code page 437 form'))
lib.fnlib_say(run, 3, 0, box, len(box), 0x07)
check("FNCURCHR(3, 4)", call(run, "FNCURCHR", 3, 4), b"\x9A")
row = ctypes.create_string_buffer(400)
lib.fnlib_row_utf8(run, 3, row, len(row))
check("row 3", row.value.decode().rstrip(), "╔═╗ Ünï")

names = [lib.fnlib_routine_at(i).decode() for i in range(lib.fnlib_routine_count())]
# The application's routines are all listed; one added later only lengthens the list.
check("routines", sorted(set(names) & {"CPU", "DOSVER", "FNCHDIR", "FNVIEW", "SOUND"}),
      ["CPU", "DOSVER", "FNCHDIR", "FNVIEW", "SOUND"])
check("routines listed once", len(set(names)), len(names))
lib.fnlib_run_free(run)

for f in failures:
    print("FAIL", f)
if failures:
    sys.exit(1)
print("every call through ctypes answered as the table says")
