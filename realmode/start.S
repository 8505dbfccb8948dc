/* SPDX-License-Identifier: MIT */
// Entry of FNRUN.COM. DOS has set CS = DS = ES = SS to the program segment
// prefix. The data segment follows the code (see com.ld): DS, ES and SS
// move there, with the stack at its end, once DOS is seen to have given
// the program memory enough for it. The upper halves of the 32-bit
// registers are cleared, as the compiler's 32-bit addressing assumes
// offsets below 64 KiB; the bss is zeroed and the constructors of static
// objects run.
  .code16gcc
  .section .text.start,"ax"
  .globl _start
_start:
  movw %cs, %bx
  movw %bx, %ax
  addw $__data_shift, %ax
  movw %ax, %cx
  addw $0x1000, %cx
  jc 3f
  cmpw %cx, %cs:2  // the segment past the program's memory
  jb 3f
  movw %ax, %ds
  movw %ax, %es
  cli
  movw %ax, %ss
  movl $0xFFFE, %esp
  sti
  cld
  movl $__bss_start, %edi
  movl $__bss_end, %ecx
  subl %edi, %ecx
  xorl %eax, %eax
  rep stosb
  movw %bx, fn_psp_segment
  movl $__init_array_start, %esi
1:
  cmpl $__init_array_end, %esi
  jae 2f
  pushl %esi
  calll *(%esi)
  popl %esi
  addl $4, %esi
  jmp 1b
2:
  calll fn_dos_main
  movb $0x4C, %ah
  int $0x21
3:
  movw $4f, %dx  // DS is still the code's segment here
  movb $0x09, %ah
  int $0x21
  movw $0x4C01, %ax
  int $0x21
4:
  .ascii "FNRUN: not enough memory\r\n$"
