# eset names and values at their bounds and with odd bytes, and the
# environment handed down by the host at the bound of its 2,001 bytes:
# an entry that fits exactly is kept, one byte more and it is left out
# whole. The name of 79 characters, the full block and the lower-case
# parent names have cases of their own with the other environment
# behaviour.

#### eset values of 0, 1 and 125 characters; the longest still fits a line
args: -mnothing
keys: eset V=x<enter>
keys: writeln [%V%]<enter>
keys: eset V=<enter>
keys: writeln [%V%]<enter>
keys: eset V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvX<enter>
keys: writeln %V%<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset V=x
|
|hob>writeln [%V%]
|[x]
|
|hob>eset V=
|
|hob>writeln [%V%]
|[]
|
|hob>eset V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvX
|
|hob>writeln %V%
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvX
|
|hob>

#### eset names of 0, 1 and 125 characters: none, taken, refused
args: -mnothing
keys: eset =x<enter>
keys: eset a=1<enter>
keys: echo on<enter>
keys: eset nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn=1<enter>
keys: echo off<enter>
keys: eset<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset =x
|I beg your pardon.
|
|hob>eset a=1
|
|hob>echo on
|
|hob>eset nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn=1
|[1015:1]HOB Error:  variable name longer than 79 characters
|
|hob>echo off
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|A=1
|
|hob>

#### names and values with control bytes and bytes 128 to 255
# Only a to z fold in a name; the value is kept as it came.
args: -mnothing
env: CTL=\x01\x7f
keys: eset caf\xe9=\x80\xff<enter>
keys: eset x%CTL%=%CTL%<enter>
keys: eset<enter>
keys: writeln [%CAF\xe9%] [%caf\xe9%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset caf\xe9=\x80\xff
|
|hob>eset x%CTL%=%CTL%
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|CTL=\x01\x7f
|CAF\xe9=\x80\xff
|X\x01\x7f=\x01\x7f
|
|hob>writeln [%CAF\xe9%] [%caf\xe9%]
|[\x80\xff] [\x80\xff]
|
|hob>

#### a host entry that just fits DOS's 32,768 bytes is kept, one byte longer is left out
# A second shell gets only A, whose entry with COMSPEC=/bin/sh (added
# first) and the final NUL makes 32,768 bytes, and then 32,769: that one is
# named on standard error at start.
args: -mnothing
file: run.sh
|A=$(head -c $1 /dev/zero | tr '\\0' a)
|exec env -i A=$A ${HOB} -mnothing <script.txt
file: script.txt
|?null A writeln A is left out
|?^null A writeln A is kept
keys: com sh run.sh 32748<enter>
keys: com sh run.sh 32749<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com sh run.sh 32748
|HOB version 1.1
|macro file is nothing
|A is kept
|
|hob>com sh run.sh 32749
|HOB version 1.1
|hob:  no room in the environment for A
|macro file is nothing
|A is left out
|
|hob>
