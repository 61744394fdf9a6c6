; ---------------------------------------------------------------------------
; Proteus III BASIC, 14K variant. Assembled with dasm (processor 6803).
; The 14K ROM shows 0xC800-0xFFFF; the image spans 0xC000-0xFFFF.
; A few addresses are fixed by the machine and checked at the end of this
; file: the key loop, and the read of port 7 at 0xCB9D.
; ---------------------------------------------------------------------------
        processor 6803

        include "macros.asm"
        include "io.asm"        ; the ports
        include "ram.asm"

        org $C000
        ds $0800, $00           ; 0xC000-0xC7FF: not shown by the 14K ROM

        org $C800
        include "start.asm"     ; cold and warm start, interrupts, banner
        include "print.asm"     ; text output helpers

        PIN $C9C6
        include "keyloop.asm"   ; key input at the synchronisation addresses
        include "editor.asm"    ; line editor
        include "list.asm"

        PIN $CB9C
        include "outch.asm"     ; the terminal output routine (port 7 read at 0xCB9D)

        include "keywords.asm"  ; keyword table
        include "crunch.asm"    ; line entry: tokens, numbers, program storage
        include "exec.asm"      ; statement loop, errors, control statements
        include "stmts.asm"     ; LET, PRINT, INPUT, READ, DIM ...
        include "eval.asm"      ; expressions and functions
        include "vars.asm"      ; variables and arrays
        include "strings.asm"   ; string space and string functions
        include "tape.asm"      ; SAVE, LOAD, VERIFY
        include "printer.asm"   ; the printer, PRINT #n and LIST #n
        include "math.asm"      ; floating-point package
        include "math_fn.asm"   ; its functions: SQR, ^, EXP, LOG, SIN, COS, TAN, ATN, RND
        include "mathgaps.asm"

        include "vectors.asm"   ; the end check and the vectors

; --- fixed addresses the emulator relies on ----------------------------------
        CHECKAT key_wait, $C9CD
        CHECKAT key_cont, $C9C8
        CHECKAT port7_poll, $CB9D
