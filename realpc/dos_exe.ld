/* realpc/dos_exe.ld: a DOS MZ executable, written whole by the linker.
 *
 * File: a 32-byte MZ header, the code segment, then the data segment's initialised part.
 * Memory: code in one segment from offset 0; data, BSS and the stacks in the next segment,
 * which DS, ES and SS all hold (-m16 code takes a local's address as a DS offset and moves
 * with ES). BSS and the stacks are not in the file: the header's minimum allocation asks
 * DOS for them. No relocations: the start-up finds the data segment in SS, which the
 * header sets relative to the image as DOS loads it.
 */
OUTPUT_FORMAT(binary)
ENTRY(_start)

SECTIONS
{
    .header 0 : AT(0)
    {
        SHORT(0x5A4D)                                   /* "MZ" */
        SHORT(__file_bytes % 512)                       /* bytes in the last 512-byte page */
        SHORT((__file_bytes + 511) / 512)               /* pages in the file */
        SHORT(0)                                        /* relocations */
        SHORT(2)                                        /* header paragraphs */
        SHORT((__data_segment_end - __data_file_end + 15) / 16)  /* BSS and stacks */
        SHORT(0xFFFF)                                   /* maximum allocation: all there is */
        SHORT(__code_paragraphs)                        /* SS, relative to the image */
        SHORT(StackTop)                                 /* SP */
        SHORT(0)                                        /* checksum, unused */
        SHORT(_start)                                   /* IP */
        SHORT(0)                                        /* CS, relative to the image */
        SHORT(0x1C)                                     /* relocation table at its end */
        SHORT(0)                                        /* overlay */
        . = 0x20;
    }

    .text 0 : AT(0x20)
    {
        *(.text.start)
        *(.text .text.*)
        . = ALIGN(16);
    }
    __code_bytes = SIZEOF(.text);
    __code_paragraphs = __code_bytes / 16;

    /* Offset 0 of the data segment would be a null pointer: 16 bytes nobody uses. */
    .data 0 : AT(0x20 + __code_bytes)
    {
        . = 16;
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
        . = ALIGN(16);
    }
    __data_file_end = .;
    __file_bytes = 0x20 + __code_bytes + SIZEOF(.data);

    .bss __data_file_end (NOLOAD) :
    {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    .stack __bss_end (NOLOAD) :
    {
        *(.stack)
        . = ALIGN(16);
    }
    __data_segment_end = .;

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.fini_array*) *(.dtors*) }
}

ASSERT(__code_bytes <= 60 * 1024, "the code segment is past 60 KiB")
ASSERT(__data_segment_end <= 60 * 1024, "the data segment (data, BSS and stacks) is past 60 KiB")
