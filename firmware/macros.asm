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
