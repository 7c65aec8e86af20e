// realpc/interrupt_entry.S: how a hardware interrupt reaches a routine of the program.
//
// The PC may interrupt anything: the program itself (SS is the program's data segment),
// or the BIOS or DOS on a stack of their own. The C++ routine needs DS = ES = SS = the
// data segment, the high word of ESP zero and the direction flag clear, so the stub saves
// every register (the 32-bit ones, FS and GS too: -m16 code uses them all), loads DS and
// ES, moves to the interrupt stack only when SS is another segment's (when it is the
// program's, the program's own stack goes on below where it was, which is what makes a
// nested entry safe), calls the routine and returns with IRET. The routine gives the end
// of interrupt itself.
    .code16
    .arch i386

    .section .text.interrupt_entry,"ax",@progbits

    .macro stub n
    .globl RoutineStub\n
RoutineStub\n:
    pushw $\n
    jmp RoutineEntry
    .endm

    stub 0
    stub 1
    stub 2
    stub 3

RoutineEntry:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %cs:EntryDataSegment, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %sp, %bp
    movw 40(%bp), %bx           // the stub's number, below the 32 bytes of PUSHAD and 4 segments
    incw RoutineEntries
    movw %ss, %cx
    movl %esp, %edx
    cmpw %ax, %cx
    je 1f
    movw %ax, %ss               // no interrupt between this and the next instruction
    movl $InterruptStackTop, %esp
    jmp 2f
1:  movzwl %sp, %esp
2:  pushl %edx
    pushw %cx
    cld
    shlw $2, %bx
    movl RoutineSlots(%bx), %eax
    calll *%eax
    popw %cx
    popl %edx
    movw %cx, %ss               // SS and ESP come back together
    movl %edx, %esp
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    addw $2, %sp
    iretw

// The data segment, kept in the code segment: CS is all an interrupted stub can rely on.
    .globl EntryDataSegment
EntryDataSegment:
    .word 0

    .section .bss.interrupt_entry,"aw",@nobits
    .globl RoutineSlots, RoutineEntries
    .balign 4
RoutineSlots:
    .skip 4 * 4
RoutineEntries:
    .skip 2

    .section .stack,"aw",@nobits
    .balign 16
InterruptStack:
    .skip 2048
InterruptStackTop:
