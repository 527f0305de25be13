# Computations given values at and past the bounds of the stores they go
# through: a file spec as long as a line for ?fparse, host values far
# longer than the 66-character build store for ?fbuild, a reply of 132
# characters and more for ?input, numbers past 16 bits for ?errl, and
# variable names longer than eset takes.

#### fparse takes a spec as long as the line and stores its long parts whole
# A name without a dot has no bound; a dot directory gains a backslash
# (writeni shows it, as writeln would take it for an escape).
args: -mnothing
keys: ?fparse nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn D P N E<enter>
keys: writeln [%D%] [%P%] [%E%] %N%<enter>
keys: ?fparse ..ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp D P N E<enter>
keys: writeln [%D%] [%N%] [%E%]<enter>
keys: writeni %P%<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?fparse nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn D P N E
|
|hob>writeln [%D%] [%P%] [%E%] %N%
|[] [] [] nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>?fparse ..ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp D P N E
|
|hob>writeln [%D%] [%N%] [%E%]
|[] [] []
|
|hob>writeni %P%
|..ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp\\
|hob>

#### fbuild refuses parts from the host far longer than its store
# The directory is 1,800 characters; F keeps its old value.
args: -mnothing
unset: PATH
unset: HOME
unset: TERM
env: P=pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
env: N=name
env: F=old
keys: ?fbuild F D P N E writeln built<enter>
keys: writeln [%F%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?fbuild F D P N E writeln built
|
|HOB Error:\tmissing or invalid arguments to fbuild
|
|hob>writeln [%F%]
|[old]
|
|hob>

#### input takes a reply of 132 characters; further keys ring the bell
# The value is kept whole, though a line that writes it is too long.
args: -mnothing
keys: ?input V writeln got it<enter>
keys: vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvXYZ<enter>
keys: ?^null V writeln %V%<enter>
keys: eset<enter>
unset: PATH
unset: HOME
unset: TERM
bells: 2
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V writeln got it
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvX
|got it
|
|hob>?^null V writeln %V%
|HOB Error:  line too long after substitution
|
|hob>eset
|COMSPEC=/bin/sh
|V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvX
|
|hob>

#### errl numbers wrap at 16 bits
# No child has run, so the return code is 0: only the numbers that wrap to
# 0 hold.
args: -mnothing
keys: ?errl 65536 writeln 65536<enter>
keys: ?errl 65537 writeln 65537<enter>
keys: ?errl -65536 writeln -65536<enter>
keys: ?errl 9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 writeln 100 nines<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?errl 65536 writeln 65536
|65536
|
|hob>?errl 65537 writeln 65537
|
|hob>?errl -65536 writeln -65536
|-65536
|
|hob>?errl 9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 writeln 100 nines
|
|hob>

#### variable names of computations are not bound to the 79 characters of eset
args: -mnothing
unset: PATH
unset: HOME
unset: TERM
keys: ?first abc nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: eset<enter>
keys: ?clear nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: eset<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?first abc nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>eset
|COMSPEC=/bin/sh
|NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN=a
|
|hob>?clear nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>eset
|COMSPEC=/bin/sh
|
|hob>
