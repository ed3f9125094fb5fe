/* Lays an image out so that its ELF form converts to PE section by section. */
ENTRY(ImageStart)

SECTIONS {
  . = 0;
  image_base = .;

  /* The first page is left to the PE headers. */
  . = 0x1000;
  .text : { *(.text .text.*) *(.plt .plt.*) }

  . = ALIGN(0x1000);
  .data : {
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.got .got.*)
    . = ALIGN(8);
    init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    init_array_end = .;
    *(.bss .bss.*) *(COMMON)
  }

  . = ALIGN(0x1000);
  .rela : {
    relocations_start = .;
    *(.rela.*)
    relocations_end = .;
  }

  . = ALIGN(0x1000);
  .tdata : { *(.tdata .tdata.*) }
  .tbss : { *(.tbss .tbss.*) }
  /* library_guard.cpp makes a zero-filled thread block of this size. */
  ASSERT(SIZEOF(.tdata) == 0 && SIZEOF(.tbss) <= 0x400, "the thread block is too small")

  .dynamic : { *(.dynamic) }
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }
  .gnu.hash : { *(.gnu.hash) }

  /DISCARD/ : { *(.eh_frame .gcc_except_table .gcc_except_table.* .note.* .comment .fini_array .interp) }
}
