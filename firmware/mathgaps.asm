; Routines of the number contract that the floating-point package does not
; provide (yet): each stops with ILLEGAL QUANTITY until it does.
        MAC GAP
        IFNCONST {1}
{1}     jmp err_fc
        ENDIF
        ENDM
        GAP fp_pow
        GAP fp_sqr
        GAP fp_sin
        GAP fp_cos
        GAP fp_tan
        GAP fp_atn
        GAP fp_log
        GAP fp_exp
        GAP fp_rnd
