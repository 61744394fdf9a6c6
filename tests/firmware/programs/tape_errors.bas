#!tape
10 PRINT "FIRST"
20 PRINT "LINE 2"
SAVE "A"
NEW
10 PRINT "SECOND"
SAVE "B"
#!tape-listing
#!tape-byte 45 88
LOAD "A"
LIST
LOAD "B"
LIST
#!rewind
LOAD
LIST
#!tape-byte 45 73
#!tape-byte 36 127
10 PRINT "KEPT"
LOAD "A"
LIST
#!tape-byte 36 0
LOAD "A"
LIST
#!tape-cut 120
LOAD "B"
LIST
#!protect on
10 PRINT "PROTECTED"
SAVE "C"
#!tape-listing
#!rewind
LOAD "C"
LIST
