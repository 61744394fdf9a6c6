10 INPUT A
20 PRINT A*2
RUN
#!break
#!idle
CONT
5
