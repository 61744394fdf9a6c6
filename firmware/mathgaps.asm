; The functions the BASIC calls through m_xxx: the floating-point package's
; routine when it has one, else the ILLEGAL QUANTITY error itself.
        MAC MATHFN
        IFCONST fp_{1}
m_{1}   equ fp_{1}
        ELSE
m_{1}   equ err_fc
        ENDIF
        ENDM
        MATHFN pow
        MATHFN sqr
        MATHFN sin
        MATHFN cos
        MATHFN tan
        MATHFN atn
        MATHFN log
        MATHFN exp
        MATHFN rnd
