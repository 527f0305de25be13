# Installed names: install and showi, the program started directly with the
# rest of the line as its tail, the route through the command processor when
# redirection or a pipe is left in the line, a program that cannot start, and
# the size of the table. The probe stands in for an installed program; a
# script "zq" on PATH shows what the host shell ran instead.

#### an installed name starts its program directly with the tail as its arguments
args: -mnothing
keys: install zq ${PROBE}<enter>
keys: zq a "b c"  d>args.txt<enter>
keys: ZQ>bare.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install zq ${PROBE}
|
|hob>zq a "b c"  d>args.txt
|
|hob>ZQ>bare.txt
|
|hob>exit
exit: 0
file-check: args.txt
|argc=4
|argv[0]=${PROBE}
|argv[1]=a
|argv[2]=b c
|argv[3]=d
|cwd=${CASEDIR}
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
file-check: bare.txt
|argc=1
|argv[0]=${PROBE}
|cwd=${CASEDIR}
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### the program's exit status is the one ?errl tests
args: -mnothing
env: PROBE_QUIET=1
keys: install zq ${PROBE}<enter>
keys: eset PROBE_EXIT=3<enter>
keys: zq<enter>
keys: ?errl 3 writeln at least 3<enter>
keys: ?errl 4 writeln at least 4<enter>
keys: echo on<enter>
keys: zq<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install zq ${PROBE}
|
|hob>eset PROBE_EXIT=3
|
|hob>zq
|
|hob>?errl 3 writeln at least 3
|at least 3
|
|hob>?errl 4 writeln at least 4
|
|hob>echo on
|
|hob>zq
|
|RCL = 3   RCH = 0
|
|hob>exit
exit: 0

#### a pipe left in the line: the notice, then the host shell runs the whole line
args: -mnothing
env: PATH=${CASEDIR}/bin:/usr/bin:/bin
file: bin/zq
|#!/bin/sh
|echo "script zq: $*"
chmod: bin/zq 755
keys: install zq ${PROBE}<enter>
keys: zq a | cat >p.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install zq ${PROBE}
|
|hob>zq a | cat >p.txt
|(not using installed path due to redirection)
|
|hob>exit
exit: 0
file-check: p.txt
|script zq: a

#### a pipe left in the line: the notice, then a macro of that name from the macro file
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01zq
|writeln macro zq %1 %2
keys: install zq ${PROBE}<enter>
keys: zq a | b<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>install zq ${PROBE}
|
|hob>zq a | b
|(not using installed path due to redirection)
|macro zq a |
|
|hob>exit
exit: 0

#### redirection the shell did not take out goes with the line to the host shell
env: PATH=${CASEDIR}/bin:/usr/bin:/bin
file: bin/zq
|#!/bin/sh
|echo "script zq: $*"
|cat
chmod: bin/zq 755
file: in.txt
|from in.txt
file: macros.hob
|\x01hobinit
|install zq ${PROBE}
|\x01m
|zq a<in.txt
|zq b>inner.txt <in.txt
keys: m >log<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m >log
|
|hob>exit
exit: 0
file-check: log
|(not using installed path due to redirection)\r
|script zq: a
|from in.txt
|(not using installed path due to redirection)\r
file-check: inner.txt
|script zq: b
|from in.txt

#### with -r every redirection takes the host shell's route
args: -mnothing -r
env: PATH=${CASEDIR}/bin:/usr/bin:/bin
file: bin/zq
|#!/bin/sh
|echo "script zq: $*"
chmod: bin/zq 755
keys: install zq ${PROBE}<enter>
keys: zq x >o.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install zq ${PROBE}
|
|hob>zq x >o.txt
|(not using installed path due to redirection)
|
|hob>exit
exit: 0
file-check: o.txt
|script zq: x

#### a name that holds "-" or "+" matches, and its tail starts at that character
args: -mnothing
keys: install a-b ${PROBE}<enter>
keys: install c+d ${PROBE}<enter>
keys: a-b file>ab.txt<enter>
keys: c+d>cd.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install a-b ${PROBE}
|
|hob>install c+d ${PROBE}
|
|hob>a-b file>ab.txt
|
|hob>c+d>cd.txt
|
|hob>exit
exit: 0
file-check: ab.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-b
|argv[2]=file
|cwd=${CASEDIR}
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
file-check: cd.txt
|argc=2
|argv[0]=${PROBE}
|argv[1]=+d
|cwd=${CASEDIR}
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### install again in another case keeps the first spelling and takes the new path
args: -mnothing
env: PROBE_QUIET=1
env: PROBE_EXIT=7
keys: install Zq /nowhere/zq<enter>
keys: install ZQ ${PROBE}<enter>
keys: install zq<enter>
keys: zq<enter>
keys: ?errl 7 showi<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install Zq /nowhere/zq
|
|hob>install ZQ ${PROBE}
|
|hob>install zq
|I beg your pardon.
|
|hob>zq
|
|hob>?errl 7 showi
|installed names:
|
|'Zq' = '${PROBE}'
|
|hob>exit
exit: 0

#### a path is overwritten in place when the new one fits, and nothing of the old stays
args: -mnothing
keys: install x aaaa<enter>
keys: install x bb extra words<enter>
keys: showi x<enter>
keys: install x cccccc<enter>
keys: install x d<enter>
keys: showi x<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install x aaaa
|
|hob>install x bb extra words
|
|hob>showi x
|'x' = 'bb'
|
|
|hob>install x cccccc
|
|hob>install x d
|
|hob>showi x
|'x' = 'd'
|
|
|hob>exit
exit: 0

#### showi lists all bindings in the order of installation, or the named ones
args: -mnothing
keys: showi<enter>
keys: install Ed d:\\bin\\ed.com<enter>
keys: install ls c:\\dos\\ls.exe<enter>
keys: showi<enter>
keys: showi LS zz ed<enter>
keys: showi zz<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>showi
|installed names:
|
|
|hob>install Ed d:\\bin\\ed.com
|
|hob>install ls c:\\dos\\ls.exe
|
|hob>showi
|installed names:
|
|'Ed' = 'd:\\bin\\ed.com'
|'ls' = 'c:\\dos\\ls.exe'
|
|hob>showi LS zz ed
|'ls' = 'c:\\dos\\ls.exe'
|hob:  undefined name 'zz'
|'Ed' = 'd:\\bin\\ed.com'
|
|
|hob>showi zz
|hob:  undefined name 'zz'
|
|
|hob>exit
exit: 0

#### built-in commands, DOS commands and loaded macros are found first; a dot skips the macro
args: -mnothing
env: COMSPEC=${PROBE}
dir: sub
keys: install cd ${PROBE}<enter>
keys: install dir ${PROBE}<enter>
keys: install zq ${PROBE}<enter>
keys: def zq writeln the macro zq<enter>
keys: cd sub<enter>
keys: pwrite $p<enter>
keys: dir>dir.txt<enter>
keys: zq>macro.txt<enter>
keys: .zq>dot.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install cd ${PROBE}
|
|hob>install dir ${PROBE}
|
|hob>install zq ${PROBE}
|
|hob>def zq writeln the macro zq
|
|hob>cd sub
|
|hob>pwrite $p
|C:\\${CASEDOS}\\sub
|hob>dir>dir.txt
|
|hob>zq>macro.txt
|
|hob>.zq>dot.txt
|
|hob>exit
exit: 0
file-check: sub/dir.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir
|cwd=${CASEDIR}/sub
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
file-check-crlf: sub/macro.txt
|the macro zq
file-check: sub/dot.txt
|argc=1
|argv[0]=${PROBE}
|cwd=${CASEDIR}/sub
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### a program that cannot start: the message with name and path, code 1002, ?errl unchanged
env: PROBE_QUIET=1
env: PROBE_EXIT=4
file: plain.txt
|not a program
file: macros.hob
|\x01hobinit
|install ok ${PROBE}
|install Gone ${CASEDIR}/nosuch
|install plain ${CASEDIR}/plain.txt
|install bare sh
|\x01m
|writeln before
|gone x
|writeln not reached
keys: ok<enter>
keys: gone x y<enter>
keys: plain<enter>
keys: bare -c true<enter>
keys: ?errl 4 writeln still 4<enter>
keys: m<enter>
keys: echo on<enter>
keys: gone<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>ok
|
|hob>gone x y
|ERROR: installed function Gone = ${CASEDIR}/nosuch failed
|
|hob>plain
|ERROR: installed function plain = ${CASEDIR}/plain.txt failed
|
|hob>bare -c true
|ERROR: installed function bare = sh failed
|
|hob>?errl 4 writeln still 4
|still 4
|
|hob>m
|before
|ERROR: installed function Gone = ${CASEDIR}/nosuch failed
|
|hob>echo on
|
|hob>gone
|ERROR: installed function Gone = ${CASEDIR}/nosuch failed
|[1002:1]
|hob>exit
exit: 0

#### the table holds 99 names: the 100th is refused, a known name can still be bound anew
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01fill1
|install n01 p1
|install n02 p2
|install n03 p3
|install n04 p4
|install n05 p5
|install n06 p6
|install n07 p7
|install n08 p8
|install n09 p9
|install n10 p10
|install n11 p11
|install n12 p12
|install n13 p13
|install n14 p14
|install n15 p15
|install n16 p16
|install n17 p17
|install n18 p18
|install n19 p19
|install n20 p20
|install n21 p21
|install n22 p22
|install n23 p23
|install n24 p24
|install n25 p25
|install n26 p26
|install n27 p27
|install n28 p28
|install n29 p29
|install n30 p30
|install n31 p31
|install n32 p32
|install n33 p33
|install n34 p34
|install n35 p35
|install n36 p36
|install n37 p37
|install n38 p38
|install n39 p39
|install n40 p40
|install n41 p41
|install n42 p42
|install n43 p43
|install n44 p44
|install n45 p45
|install n46 p46
|install n47 p47
|install n48 p48
|install n49 p49
|install n50 p50
|\x01fill2
|install n51 p51
|install n52 p52
|install n53 p53
|install n54 p54
|install n55 p55
|install n56 p56
|install n57 p57
|install n58 p58
|install n59 p59
|install n60 p60
|install n61 p61
|install n62 p62
|install n63 p63
|install n64 p64
|install n65 p65
|install n66 p66
|install n67 p67
|install n68 p68
|install n69 p69
|install n70 p70
|install n71 p71
|install n72 p72
|install n73 p73
|install n74 p74
|install n75 p75
|install n76 p76
|install n77 p77
|install n78 p78
|install n79 p79
|install n80 p80
|install n81 p81
|install n82 p82
|install n83 p83
|install n84 p84
|install n85 p85
|install n86 p86
|install n87 p87
|install n88 p88
|install n89 p89
|install n90 p90
|install n91 p91
|install n92 p92
|install n93 p93
|install n94 p94
|install n95 p95
|install n96 p96
|install n97 p97
|install n98 p98
|install n99 p99
keys: fill1<enter>
keys: fill2<enter>
keys: install n100 p100<enter>
keys: echo on<enter>
keys: install N100 p100<enter>
keys: echo off<enter>
keys: install n01 q1<enter>
keys: showi n01 n99 n100<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>fill1
|
|hob>fill2
|
|hob>install n100 p100
|HOB Error:  no room to install 'n100'
|
|hob>echo on
|
|hob>install N100 p100
|[3002:1]HOB Error:  no room to install 'N100'
|
|hob>echo off
|
|hob>install n01 q1
|
|hob>showi n01 n99 n100
|'n01' = 'q1'
|'n99' = 'p99'
|hob:  undefined name 'n100'
|
|
|hob>exit
exit: 0

#### a path in DOS form is found through the drive map; a name too long never runs
args: -mnothing
file: s.sh
|#!/bin/sh
|echo "s.sh: $*"
chmod: s.sh 755
keys: install s c:\\${CASEDOS}\\S.SH<enter>
keys: install abcdefghi ${PROBE}<enter>
keys: s one two>s.txt<enter>
keys: showi>list.txt<enter>
keys: abcdefghi<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install s c:\\${CASEDOS}\\S.SH
|
|hob>install abcdefghi ${PROBE}
|
|hob>s one two>s.txt
|
|hob>showi>list.txt
|
|hob>abcdefghi
|HOB Error:  keyword 'abcdefghi' too long
|
|hob>exit
exit: 0
file-check: s.txt
|s.sh: one two
file-check-crlf: list.txt
|installed names:
|
|'s' = 'c:\\${CASEDOS}\\S.SH'
|'abcdefghi' = '${PROBE}'
