; Test bench for the floating-point package: the package at 0xC800 and the
; error exits the interpreter would provide, each storing a code and stopping.
        processor 6803

ERRCODE equ $0010

        org $C800
        include "math.asm"
        include "math_fn.asm"

err_ov  ldaa #1
        bra fp_stop
err_dz  ldaa #2
        bra fp_stop
err_fc  ldaa #3
fp_stop staa ERRCODE
fp_halt bra fp_halt
; routines return here
fp_done bra fp_done
fp_end
