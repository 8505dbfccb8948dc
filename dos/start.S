// Entry of FNRUN.COM. DOS has set CS = DS = ES = SS to the program segment
// and SP near the segment's end. The upper halves of the 32-bit registers
// are cleared, as the compiler's 32-bit addressing assumes offsets below
// 64 KiB; the bss is zeroed and the constructors of static objects run.
  .code16gcc
  .section .text.start,"ax"
  .globl _start
_start:
  movzwl %sp, %esp
  cld
  movl $__bss_start, %edi
  movl $__bss_end, %ecx
  subl %edi, %ecx
  xorl %eax, %eax
  rep stosb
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
