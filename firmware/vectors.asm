; ---------------------------------------------------------------------------
; The end of both images: the code must stop short of the vectors, the gap
; up to them is padded with $FF, then the six vectors.
; ---------------------------------------------------------------------------
ROMEND  equ .
        IF ROMEND > $FFF0
        ECHO "the code runs into the vectors by", ROMEND - $FFF0
        ERR
        ENDIF
        ds $FFF0 - ., $FF

        org $FFF0
        dc.w swi_entry          ; $FFF0 (unused)
        dc.w swi_entry          ; $FFF2 (unused)
        dc.w swi_entry          ; $FFF4 (unused)
        dc.w swi_entry          ; $FFF6 (unused)
        dc.w irq_entry          ; $FFF8 IRQ: BREAK
        dc.w swi_entry          ; $FFFA SWI (the 8K: as PANIC)
        dc.w warm               ; $FFFC NMI: PANIC, warm start
        dc.w cold               ; $FFFE RESET: cold start
