10 PRINT "RUNNING"
20 GOTO 20
RUN
#!cycles 100000
#!panic
#!idle
LIST
A=5
#!panic
#!idle
PRINT A
