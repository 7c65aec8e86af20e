// realpc/register_call.S: an INT or a far call with the register set of platform/interrupts.h.
//
//   void RealRegisterCall(Regs* r, uint32_t target, uint32_t asInterrupt)
//
// target is segment << 16 | offset. Regs holds AX BX CX DX SI DI BP DS ES flags, 16 bits
// each, in that order. The callee may change any register, high halves included, and may
// leave the direction flag set: what the compiler expects kept (EBX ESI EDI EBP, the
// segment registers, ESP's high word zero, DF clear) comes back as it was.
    .code16
    .arch i386

    .section .text.RealRegisterCall,"ax",@progbits
    .globl RealRegisterCall
RealRegisterCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movl 8(%ebp), %esi          // r
    movl 16(%ebp), %ecx         // asInterrupt
    pushl %esi                  // r, for after the call
    pushl 12(%ebp)              // the target, as the far pointer the call reads
    movzwl 2(%esi), %ebx
    movzwl 6(%esi), %edx
    movzwl 10(%esi), %edi
    movzwl 12(%esi), %ebp
    movw 16(%esi), %es
    movzwl 0(%esi), %eax
    pushw 14(%esi)              // DS and SI come last, from the stack
    pushw 8(%esi)
    jecxz 1f
    movzwl 4(%esi), %ecx
    popw %si
    popw %ds
    pushfw                      // INT n: the flags, IF and TF clear, a far call through the vector
    cli
    lcallw *%ss:2(%esp)
    jmp 2f
1:  movzwl 4(%esi), %ecx
    popw %si
    popw %ds
    lcallw *%ss:(%esp)
2:  pushfw
    pushw %ds
    pushw %si
    pushw %ss                   // SS is the program's data segment
    popw %ds
    movzwl %sp, %esp
    movl 10(%esp), %esi         // r, above SI, DS, flags and the target
    movw %ax, 0(%esi)
    movw %bx, 2(%esi)
    movw %cx, 4(%esi)
    movw %dx, 6(%esi)
    movw %di, 10(%esi)
    movw %bp, 12(%esi)
    movw %es, 16(%esi)
    popw 8(%esi)
    popw 14(%esi)
    popw 18(%esi)
    addl $8, %esp
    cld
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
