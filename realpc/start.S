// realpc/start.S: where DOS enters the program. The MZ header (realpc/dos_exe.ld) starts
// it with CS at the code segment and SS:SP at the top of the stack in the data segment;
// DS and ES hold the PSP.
//
// Until the processor is known to be a 386, only 8086 instructions run: an older PC is
// told so in one line and the program ends with exit code 1. Then DS = ES = SS, ESP with
// its high word zero, BSS zeroed, the static constructors run (every data record
// registers itself in one), and RealPcStart does the rest in C++.
    .code16

    .section .text.start,"ax",@progbits
    .globl _start
_start:
    .arch i8086
    movw %ss, %ax
    movw %ax, %ds
    // On an 8086 or 80186, FLAGS bits 12-15 always read as set; on a 80286 in real mode
    // they always read as clear. Only a 386 or later keeps what is written there.
    pushfw
    popw %cx
    movw %cx, %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je NotA386
    movw %cx, %ax
    orw $0x7000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %cx
    popfw
    testw $0x7000, %ax
    jnz Is386
NotA386:
    pushw %cs
    popw %ds
    movw $NotA386Text, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

Is386:
    .arch i386
    movw %es, %bx               // the PSP
    movw %ds, %ax
    movw %ax, %es
    cli
    movw %ax, %ss
    movl $StackTop, %esp
    sti
    movw %ax, %cs:EntryDataSegment
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw %bx, RealPspSegment    // after the zeroing: both live in BSS
    movw %ds, RealDataSegment
    movl $__init_array_start, %esi
1:  cmpl $__init_array_end, %esi
    jae 2f
    calll *(%esi)
    addl $4, %esi
    jmp 1b
2:  calll RealPcStart
    // RealPcStart ends the program; should it come back, DOS still must not run on.
    movw $0x4C01, %ax
    int $0x21

NotA386Text:
    // "Keyzone needs an 80386 or later processor.", in French and code page 850
    .ascii "Keyzone demande un processeur 80386 ou plus r\202cent.\r\n$"

    // Behind BSS (realpc/dos_exe.ld), so that zeroing BSS leaves it alone.
    .section .stack,"aw",@nobits
    .balign 16
    .globl StackTop
Stack:
    .skip 8192
StackTop:
