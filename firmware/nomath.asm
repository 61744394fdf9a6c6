; Stands in for the floating-point package while it is not in the tree:
; every number operation stops with ILLEGAL QUANTITY.
fp_init
fp_rndinit
        rts
fp_ld
fp_lda
fp_st
fp_f2a
fp_swap
fp_add
fp_sub
fp_mul
fp_div
fp_pow
fp_cmp
fp_neg
fp_abs
fp_sgn
fp_int
fp_fix
fp_i16
fp_u16
fp_u8
fp_to16
fp_tou16
fp_parse
fp_fmt
fp_sqr
fp_sin
fp_cos
fp_tan
fp_atn
fp_log
fp_exp
fp_rnd
        jmp err_fc
