; ---------------------------------------------------------------------------
; Proteus III BASIC, 8K variant, from the same sources as the 14K one with
; BASIC8K defined. The 8K ROM shows 0xC000-0xDFFF and 0xF800-0xFFFF; the
; bytes between read 0. It leaves out what the 14K BASIC has beyond the
; core language (see README.md): EXP, LOG, SIN, COS, TAN, ATN and powers
; with a fraction, DEF FN, ON, VERIFY, and the SWI message; its SQR is a
; shorter one.
; Fixed by the machine: the key loop ($DD16 wait, $DD29 continue), and no
; port read may end at $CB9F (the bus answers 0xC0 to a read made with PC
; at $CBA0): the keyword table, data that is never executed, covers it.
; ---------------------------------------------------------------------------
        processor 6803
BASIC8K equ 1

        include "macros.asm"
        include "io.asm"        ; the ports
        include "ram.asm"

        org $C000
        include "editor.asm"    ; line editor
        include "list.asm"
        include "crunch.asm"    ; line entry: tokens, numbers, program storage
        include "exec.asm"      ; statement loop, errors, control statements
        include "keywords.asm"  ; keyword table: over $CB9D-$CB9F
KWEND   equ .
        include "printer.asm"   ; the printer, PRINT #n and LIST #n
        include "math.asm"      ; floating-point package
        include "math_fn.asm"   ; its functions: SQR, ^, EXP, LOG, SIN, COS, TAN, ATN, RND
        include "eval.asm"      ; expressions and functions
        include "tape.asm"      ; SAVE, LOAD
        include "keyloop.asm"   ; key input at $DD16 and $DD29
        include "mathgaps.asm"  ; the m_ names (no code)
        include "stmts.asm"     ; LET, PRINT, INPUT, READ, DIM ...
LOWEND  equ .
        IF LOWEND > $E000
        ECHO "the code passes $E000 by", LOWEND - $E000
        ERR
        ENDIF
        ds $E000 - ., $FF
        ds $F800 - ., $00       ; not shown by the 8K ROM

        include "start.asm"     ; cold and warm start, interrupts, banner
        include "outch.asm"     ; terminal output
        include "print.asm"     ; text output helpers
        include "vars.asm"      ; variables and arrays
        include "strings.asm"   ; string space and string functions
        include "vectors.asm"   ; the end check and the vectors

; --- fixed addresses the emulator relies on ----------------------------------
        CHECKAT key_wait, $DD16
        CHECKAT key_cont, $DD29
        IF kwtab > $CB9D || KWEND < $CBA0
        ECHO "the keyword table no longer covers $CB9D-$CB9F:", kwtab, KWEND
        ERR
        ENDIF
