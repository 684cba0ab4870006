// The bytes of the video console's two font files, taken in by the assembler as they are
// (CMakeLists.txt names the files). Each block is followed by its end label, so that the size
// needs no second symbol of its own.
#include <cstddef>

#define TESSIV_STRINGIFY2(x) #x
#define TESSIV_STRINGIFY(x) TESSIV_STRINGIFY2(x)

asm(".section .rodata\n"
    ".balign 16\n"
    ".global tessivCambrelFontRegular\n"
    "tessivCambrelFontRegular:\n"
    ".incbin " TESSIV_STRINGIFY(TESSIV_CAMBREL_FONT_REGULAR) "\n"
    ".global tessivCambrelFontRegularEnd\n"
    "tessivCambrelFontRegularEnd:\n"
    ".balign 16\n"
    ".global tessivCambrelFontBold\n"
    "tessivCambrelFontBold:\n"
    ".incbin " TESSIV_STRINGIFY(TESSIV_CAMBREL_FONT_BOLD) "\n"
    ".global tessivCambrelFontBoldEnd\n"
    "tessivCambrelFontBoldEnd:\n"
    ".previous\n");
