#!tape
10 PRINT "FIRST"
20 PRINT "LINE 2"
SAVE "A"
NEW
10 PRINT "SECOND"
SAVE "B"
#!tape-listing
#!tape-byte 53 88
LOAD "A"
LIST
LOAD "B"
LIST
#!rewind
LOAD
LIST
#!tape-byte 53 73
#!tape-byte 44 127
10 PRINT "KEPT"
LOAD "A"
LIST
#!tape-byte 44 0
LOAD "A"
LIST
#!tape-cut 128
LOAD "B"
LIST
#!protect on
10 PRINT "PROTECTED"
SAVE "C"
#!tape-listing
#!rewind
LOAD "C"
LIST
#!tape-byte 46 12
#!tape-byte 50 33
LOAD "A"
LIST
