10 I=I+1:GOTO 10
RUN
#!cycles 200000
#!break
#!idle
PRINT I>0
CONT
#!cycles 100000
#!break
#!idle
20 PRINT "X"
CONT
PRINT 1\
#!break
#!idle
PRINT 2
