/* SPDX-License-Identifier: MIT */
/* FNRUN.COM: a .COM program whose code and data lie in segments of their
   own, each up to 64 KiB. DOS loads the file at offset 100h behind the
   program segment prefix; the code runs there (CS is the PSP's segment),
   and start.S points DS, ES and SS at the data, which follows the code in
   the file on a paragraph boundary. Data offsets begin at 10h, so that no
   object has the null offset. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

/* What each segment keeps free at the least: the build fails below it. */
__code_margin = 0x1000;
__stack_room = 0x1000;
__data_margin = 0x0800;

SECTIONS {
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  __code_end = .;

  __data_load = ALIGN(__code_end, 16);
  __data_shift = (__data_load - 0x10) / 16;  /* DS = the PSP's segment + this */
  .rodata 0x10 : AT(__data_load) { *(.rodata .rodata.*) }
  .init_array : AT(__data_load + ADDR(.init_array) - 0x10) {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : AT(__data_load + ADDR(.data) - 0x10) { *(.data .data.*) }
  __data_end = .;
  __file_size = __data_load + __data_end - 0x10 - 0x100;
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }

  /* The stack grows down from the end of the data segment. */
  ASSERT(__code_end <= 0x10000 - __code_margin, "FNRUN.COM: the code segment is nearly full")
  ASSERT(__bss_end <= 0x10000 - __stack_room - __data_margin,
         "FNRUN.COM: the data segment leaves too little room for the stack")
  ASSERT(__file_size <= 0xFE00, "FNRUN.COM: the file is larger than DOS loads as a .COM")
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}
