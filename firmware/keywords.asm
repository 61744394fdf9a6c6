; ---------------------------------------------------------------------------
; Keywords. A token is $80 plus the keyword's place in this table. The
; statements come first (their tokens index the statement table), then the
; words that only appear inside statements, then the functions.
; Each keyword is stored with bit 7 set on its last character.
; ---------------------------------------------------------------------------
TK_CLEAR   equ $80
TK_CONT    equ $81
TK_DATA    equ $82
TK_DEF     equ $83
TK_DIM     equ $84
TK_END     equ $85
TK_FOR     equ $86
TK_GOSUB   equ $87
TK_GOTO    equ $88
TK_IF      equ $89
TK_INPUT   equ $8A
TK_LET     equ $8B
TK_LIST    equ $8C
TK_NEW     equ $8D
TK_NEXT    equ $8E
TK_ON      equ $8F
TK_POKE    equ $90
TK_PRINT   equ $91
TK_READ    equ $92
TK_REM     equ $93
TK_RESTORE equ $94
TK_RETURN  equ $95
TK_RUN     equ $96
TK_STOP    equ $97
TK_AND     equ $98
TK_FN      equ $99
TK_NOT     equ $9A
TK_OR      equ $9B
TK_SPC     equ $9C
TK_STEP    equ $9D
TK_TAB     equ $9E
TK_THEN    equ $9F
TK_TO      equ $A0
TK_ABS     equ $A1
TK_ASC     equ $A2
TK_ATN     equ $A3
TK_CHRS    equ $A4
TK_COS     equ $A5
TK_EXP     equ $A6
TK_FRE     equ $A7
TK_INKEYS  equ $A8
TK_INT     equ $A9
TK_LEFTS   equ $AA
TK_LEN     equ $AB
TK_LOG     equ $AC
TK_MIDS    equ $AD
TK_PEEK    equ $AE
TK_POS     equ $AF
TK_RIGHTS  equ $B0
TK_RND     equ $B1
TK_SGN     equ $B2
TK_SIN     equ $B3
TK_SQR     equ $B4
TK_STRS    equ $B5
TK_TAN     equ $B6
TK_USR     equ $B7
TK_VAL     equ $B8
TK_SAVE    equ $B9          ; statements added later, after the functions
TK_LOAD    equ $BA
TK_VERIFY  equ $BB
TK_LASTST  equ $97
TK_FIRSTFN equ $A1
TK_LASTFN  equ $B8
TK_FIRSTX  equ $B9
TK_LASTX   equ $BB

kwtab
        dc.b $43,$4C,$45,$41,$D2               ; CLEAR
        dc.b $43,$4F,$4E,$D4                   ; CONT
        dc.b $44,$41,$54,$C1                   ; DATA
        dc.b $44,$45,$C6                       ; DEF
        dc.b $44,$49,$CD                       ; DIM
        dc.b $45,$4E,$C4                       ; END
        dc.b $46,$4F,$D2                       ; FOR
        dc.b $47,$4F,$53,$55,$C2               ; GOSUB
        dc.b $47,$4F,$54,$CF                   ; GOTO
        dc.b $49,$C6                           ; IF
        dc.b $49,$4E,$50,$55,$D4               ; INPUT
        dc.b $4C,$45,$D4                       ; LET
        dc.b $4C,$49,$53,$D4                   ; LIST
        dc.b $4E,$45,$D7                       ; NEW
        dc.b $4E,$45,$58,$D4                   ; NEXT
        dc.b $4F,$CE                           ; ON
        dc.b $50,$4F,$4B,$C5                   ; POKE
        dc.b $50,$52,$49,$4E,$D4               ; PRINT
        dc.b $52,$45,$41,$C4                   ; READ
        dc.b $52,$45,$CD                       ; REM
        dc.b $52,$45,$53,$54,$4F,$52,$C5       ; RESTORE
        dc.b $52,$45,$54,$55,$52,$CE           ; RETURN
        dc.b $52,$55,$CE                       ; RUN
        dc.b $53,$54,$4F,$D0                   ; STOP
        dc.b $41,$4E,$C4                       ; AND
        dc.b $46,$CE                           ; FN
        dc.b $4E,$4F,$D4                       ; NOT
        dc.b $4F,$D2                           ; OR
        dc.b $53,$50,$43,$A8                   ; SPC(
        dc.b $53,$54,$45,$D0                   ; STEP
        dc.b $54,$41,$42,$A8                   ; TAB(
        dc.b $54,$48,$45,$CE                   ; THEN
        dc.b $54,$CF                           ; TO
        dc.b $41,$42,$D3                       ; ABS
        dc.b $41,$53,$C3                       ; ASC
        dc.b $41,$54,$CE                       ; ATN
        dc.b $43,$48,$52,$A4                   ; CHR$
        dc.b $43,$4F,$D3                       ; COS
        dc.b $45,$58,$D0                       ; EXP
        dc.b $46,$52,$C5                       ; FRE
        dc.b $49,$4E,$4B,$45,$59,$A4           ; INKEY$
        dc.b $49,$4E,$D4                       ; INT
        dc.b $4C,$45,$46,$54,$A4               ; LEFT$
        dc.b $4C,$45,$CE                       ; LEN
        dc.b $4C,$4F,$C7                       ; LOG
        dc.b $4D,$49,$44,$A4                   ; MID$
        dc.b $50,$45,$45,$CB                   ; PEEK
        dc.b $50,$4F,$D3                       ; POS
        dc.b $52,$49,$47,$48,$54,$A4           ; RIGHT$
        dc.b $52,$4E,$C4                       ; RND
        dc.b $53,$47,$CE                       ; SGN
        dc.b $53,$49,$CE                       ; SIN
        dc.b $53,$51,$D2                       ; SQR
        dc.b $53,$54,$52,$A4                   ; STR$
        dc.b $54,$41,$CE                       ; TAN
        dc.b $55,$53,$D2                       ; USR
        dc.b $56,$41,$CC                       ; VAL
        dc.b $53,$41,$56,$C5                   ; SAVE
        dc.b $4C,$4F,$41,$C4                   ; LOAD
        dc.b $56,$45,$52,$49,$46,$D9           ; VERIFY
        dc.b 0
