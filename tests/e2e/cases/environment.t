# The environment block and the eset statement: the listing of the block
# the shell was given, changes, deletions, PATH folding, complaints, the
# bounds of the block and of a name, and the fresh block of -p.

#### eset alone lists the block handed down, COMSPEC added first
args: -mnothing
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|
|hob>exit
exit: 0

#### a COMSPEC of the parent is kept and nothing is added
args: -mnothing
env: COMSPEC=/bin/dash
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset
|COMSPEC=/bin/dash
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|
|hob>exit
exit: 0

#### eset appends, moves a variable set again to the end, and deletes
args: -mnothing
keys: eset A=1<enter>
keys: eset B=2<enter>
keys: eset A=3<enter>
keys: eset TERM=<enter>
keys: eset NOSUCH=<enter>
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset A=1
|
|hob>eset B=2
|
|hob>eset A=3
|
|hob>eset TERM=
|
|hob>eset NOSUCH=
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|B=2
|A=3
|
|hob>exit
exit: 0

#### the name is folded, and only the value of PATH
args: -mnothing
keys: eset lib=c:\\Lib<enter>
keys: eset path=c:\\bin;c:\\dos<enter>
keys: eset Prompt2=$p$G<enter>
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset lib=c:\\Lib
|
|hob>eset path=c:\\bin;c:\\dos
|
|hob>eset Prompt2=$p$G
|
|hob>eset
|COMSPEC=/bin/sh
|HOME=${CASEDIR}
|TERM=xterm
|LIB=c:\\Lib
|PATH=C:\\BIN;C:\\DOS
|PROMPT2=$p$G
|
|hob>exit
exit: 0

#### the value keeps its blanks, its case and further equals signs
args: -mnothing
keys: eset V=  Mixed = Case<enter>
keys: write [%V%]<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset V=  Mixed = Case
|
|hob>write [%V%]
|[  Mixed = Case]
|hob>exit
exit: 0

#### 'eset A = b' makes a variable named 'A ' and leaves A alone
args: -mnothing
keys: eset A=1<enter>
keys: eset A = b<enter>
keys: write [%A%] [%A %]<enter>
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset A=1
|
|hob>eset A = b
|
|hob>write [%A%] [%A %]
|[1] [ b]
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|A=1
|A = b
|
|hob>exit
exit: 0

#### eset without "=" or without a name complains and changes nothing
args: -mnothing
keys: eset A=1<enter>
keys: eset A<enter>
keys: eset =2<enter>
keys: echo on<enter>
keys: eset A<enter>
keys: echo off<enter>
keys: write [%A%]<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset A=1
|
|hob>eset A
|I beg your pardon.
|
|hob>eset =2
|I beg your pardon.
|
|hob>echo on
|
|hob>eset A
|[3001:1]I beg your pardon.
|
|hob>echo off
|
|hob>write [%A%]
|[1]
|hob>exit
exit: 0

#### a parent variable with a lower-case name is listed but cannot be reached
args: -mnothing
env: lib=c:\\old
keys: write [%lib%]<enter>
keys: eset lib=<enter>
keys: eset lib=c:\\new<enter>
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write [%lib%]
|[]
|hob>eset lib=
|
|hob>eset lib=c:\\new
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|lib=c:\\old
|LIB=c:\\new
|
|hob>exit
exit: 0

#### a name of 79 characters is taken, one of 80 refused
args: -mnothing
keys: eset N234567890123456789012345678901234567890123456789012345678901234567890123456789=ok<enter>
keys: echo on<enter>
keys: eset M2345678901234567890123456789012345678901234567890123456789012345678901234567890=no<enter>
keys: echo off<enter>
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset N234567890123456789012345678901234567890123456789012345678901234567890123456789=ok
|
|hob>echo on
|
|hob>eset M2345678901234567890123456789012345678901234567890123456789012345678901234567890=no
|[1015:1]HOB Error:  variable name longer than 79 characters
|
|hob>echo off
|
|hob>eset
|COMSPEC=/bin/sh
|PATH=/usr/local/bin:/usr/bin:/bin
|HOME=${CASEDIR}
|TERM=xterm
|N234567890123456789012345678901234567890123456789012345678901234567890123456789=ok
|
|hob>exit
exit: 0

#### with -p the block is fresh and holds only MFILE
args: -p
file: macros.hob
|\x01hobinit
|{ nothing to do at start
keys: eset<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>eset
|MFILE=macros.hob
|
|hob>

#### with -p the fresh block names the macro file given with -m
args: -p -mnothing
keys: eset<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset
|MFILE=nothing
|
|hob>

#### without a parent environment the block is fresh too
args: -mnothing
build: test
env: HOB_TEST_NO_ENV=1
keys: eset<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset
|MFILE=nothing
|
|hob>exit
exit: 0

#### the block holds 2,001 bytes; an eset that does not fit is refused
# The start-up macro fills the fresh block (MFILE=macros.hob, 17 bytes, and
# the final NUL) with fifteen entries of 124 bytes and one of 115: 1,993
# bytes in all. A macro body holds at most 998 characters, so three macros
# share the work.
args: -p
file: macros.hob
|\x01hobinit
|fill1
|fill2
|fill3
|\x01fill1
|eset V01=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V02=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V03=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V04=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V05=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V06=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V07=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|\x01fill2
|eset V08=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V09=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V10=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V11=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V12=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V13=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V14=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|\x01fill3
|eset V15=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|eset V16=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
keys: eset A=12345<enter>
keys: echo on<enter>
keys: eset b=1<enter>
keys: eset A=123456<enter>
keys: echo off<enter>
keys: writeln [%A%] [%B%]<enter>
keys: eset A=<enter>
keys: eset B=12345<enter>
keys: writeln [%A%] [%B%]<enter>
keys: eset B=123456<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>eset A=12345
|
|hob>echo on
|
|hob>eset b=1
|[1012:1]HOB Error:  no room in the environment for 'B'
|
|hob>eset A=123456
|[1012:1]HOB Error:  no room in the environment for 'A'
|
|hob>echo off
|
|hob>writeln [%A%] [%B%]
|[12345] []
|
|hob>eset A=
|
|hob>eset B=12345
|
|hob>writeln [%A%] [%B%]
|[] [12345]
|
|hob>eset B=123456
|HOB Error:  no room in the environment for 'B'
|
|hob>
