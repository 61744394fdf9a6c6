; Pads with $FF up to a fixed address; fails when the code already passed it.
        MAC PIN
        IF . > {1}
        ECHO "code passed the fixed address", {1}, "at", .
        ERR
        ENDIF
        IF . < {1}
        ds {1} - ., $FF
        ENDIF
        ENDM

; Fails unless the label stands at the address.
        MAC CHECKAT
        IF {1} != {2}
        ECHO "fixed address moved:", {2}
        ERR
        ENDIF
        ENDM

; Raises an error: ERROR code
        MAC ERROR
        ldab #{1}
        jmp error
        ENDM

; One pass of the collector's radix sort: the list at GCT0 goes, a
; descriptor at a time, to the head of the bucket GCHEAD names by a nibble
; of its address, then the buckets are linked up again (gccat).
; GCPASS label, address byte (1 high, 2 low), 1: its high nibble, 1: the
; bucket the other way up
        MAC GCPASS
{1}     ldx GCT0
        beq {1}e
        stx GCT2
        ldd 3,x
        std GCT0
        ldab {2},x
        IF {3}
        lsrb
        lsrb
        lsrb
        andb #$1E
        ELSE
        andb #$0F
        aslb
        ENDIF
        IF {4}
        eorb #$1E
        ENDIF
        ldx #GCHEAD
        abx
        ldd 0,x
        std GCT1
        ldd GCT2
        std 0,x
        ldx GCT2
        ldd GCT1
        std 3,x
        bra {1}
{1}e    jsr gccat
        ENDM
