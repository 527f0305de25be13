# The "?" computations: tests and assignments, the negation, the rest of
# the line that runs, and the errors with the order of message and code (the
# echo trace "[code:word]" shows where the code was raised).

#### equ compares exactly and sim without letter case
args: -mnothing
keys: ?equ abc abc writeln equal<enter>
keys: ?equ abc ABC writeln equal<enter>
keys: ?sim abc ABC writeln similar<enter>
keys: ?EQU a a writeln upper<enter>
keys: ?sim abc abd writeln no<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?equ abc abc writeln equal
|equal
|
|hob>?equ abc ABC writeln equal
|
|hob>?sim abc ABC writeln similar
|similar
|
|hob>?EQU a a writeln upper
|upper
|
|hob>?sim abc abd writeln no
|
|hob>

#### the negation runs the rest when the condition fails
args: -mnothing
keys: ?^equ a b writeln x<enter>
keys: ?^equ a a writeln y<enter>
keys: ?^null<enter>
keys: ?^equ a<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?^equ a b writeln x
|x
|
|hob>?^equ a a writeln y
|
|hob>?^null
|
|hob>?^equ a
|
|hob>

#### the rest keeps its spacing and a tab behind a word becomes a blank
# A tab cannot be typed at the line editor, so the lines come from a macro.
file-crlf: macros.hob
|\x01hobinit
|\x01m
|?equ a a writeni [  x   y]
|writeln
|?equ a a writeni p\t  q\t
|writeln
|?equ a a echo\ton
keys: m<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|[  x   y]
|p   q
|
|hob>echo
|hob: echo is on
|
|hob>

#### errl compares with the return code of the last child
args: -mnothing
env: COMSPEC=/bin/sh
env: PROBE_QUIET=1
keys: eset PROBE_EXIT=2<enter>
keys: com ${PROBE}<enter>
keys: ?errl 2 writeln two<enter>
keys: ?errl 0 writeln zero<enter>
keys: ?errl 3 writeln three<enter>
keys: ?errl -1 writeln minus<enter>
keys: ?^errl 3 writeln below<enter>
keys: eset PROBE_EXIT=0<enter>
keys: com ${PROBE}<enter>
keys: ?errl 1 writeln one<enter>
keys: ?errl x writeln none<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset PROBE_EXIT=2
|
|hob>com ${PROBE}
|
|hob>?errl 2 writeln two
|two
|
|hob>?errl 0 writeln zero
|zero
|
|hob>?errl 3 writeln three
|
|hob>?errl -1 writeln minus
|
|hob>?^errl 3 writeln below
|below
|
|hob>eset PROBE_EXIT=0
|
|hob>com ${PROBE}
|
|hob>?errl 1 writeln one
|
|hob>?errl x writeln none
|none
|
|hob>

#### exist and isdir take DOS paths
args: -mnothing
env: HOB_DRIVES=D=${CASEDIR}
dir: sub
file: sub/file.txt
|text
keys: ?exist sub\\file.txt writeln file<enter>
keys: ?exist c:\\${CASEDOS}\\sub writeln dir<enter>
keys: ?isdir c:\\${CASEDOS}\\SUB writeln isdir<enter>
keys: ?isdir d:\\sub\\file.txt writeln no<enter>
keys: ?exist d:\\sub\\file.txt writeln d<enter>
keys: ?exist nosuch writeln no<enter>
keys: ?isdir nosuch writeln no<enter>
keys: ?^exist nosuch writeln no such file<enter>
keys: ?exist<enter>
keys: ?^isdir<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?exist sub\\file.txt writeln file
|file
|
|hob>?exist c:\\${CASEDOS}\\sub writeln dir
|dir
|
|hob>?isdir c:\\${CASEDOS}\\SUB writeln isdir
|isdir
|
|hob>?isdir d:\\sub\\file.txt writeln no
|
|hob>?exist d:\\sub\\file.txt writeln d
|d
|
|hob>?exist nosuch writeln no
|
|hob>?isdir nosuch writeln no
|
|hob>?^exist nosuch writeln no such file
|no such file
|
|hob>?exist
|
|hob>?^isdir
|
|hob>

#### clear deletes every variable it names and runs nothing
args: -mnothing
keys: eset X=1<enter>
keys: eset Y=2<enter>
keys: eset Z=3<enter>
keys: ?clear X y Z writeln no<enter>
keys: writeln [%X%%Y%%Z%]<enter>
keys: eset X=1<enter>
keys: ?^clear X writeln no<enter>
keys: writeln [%X%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset X=1
|
|hob>eset Y=2
|
|hob>eset Z=3
|
|hob>?clear X y Z writeln no
|
|hob>writeln [%X%%Y%%Z%]
|[]
|
|hob>eset X=1
|
|hob>?^clear X writeln no
|
|hob>writeln [%X%]
|[]
|
|hob>

#### fparse stores the parts of a file spec
args: -mnothing
keys: ?fparse d:\\src\\main.txt D P N E writeln parsed<enter>
keys: writeni [%D%] [%P%] [%N%] [%E%]<enter>
keys: eset P=keep<enter>
keys: eset E=kept<enter>
keys: ?fparse main D , N ,<enter>
keys: writeni [%D%] [%P%] [%N%] [%E%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?fparse d:\\src\\main.txt D P N E writeln parsed
|parsed
|
|hob>writeni [%D%] [%P%] [%N%] [%E%]
|[d:] [\\src\\] [main] [.txt]
|hob>eset P=keep
|
|hob>eset E=kept
|
|hob>?fparse main D , N ,
|
|hob>writeni [%D%] [%P%] [%N%] [%E%]
|[] [keep] [main] [kept]
|hob>

#### fparse of a malformed spec stores the parts found before the fault
args: -mnothing
keys: ?fparse a:\\x\\main.text D P N E<enter>
keys: writeni [%D%] [%P%] [%N%] [%E%]<enter>
keys: ?fparse averylongname.txt D P N E<enter>
keys: writeni [%D%] [%P%] [%N%] [%E%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?fparse a:\\x\\main.text D P N E
|
|hob>writeni [%D%] [%P%] [%N%] [%E%]
|[a:] [\\x\\] [main] []
|hob>?fparse averylongname.txt D P N E
|
|hob>writeni [%D%] [%P%] [%N%] [%E%]
|[] [] [] []
|hob>

#### fbuild makes a file spec from four variables
args: -mnothing
keys: eset D=d<enter>
keys: eset P=\\src<enter>
keys: eset N=main<enter>
keys: eset E=txt<enter>
keys: ?fbuild F D P N E writeln built<enter>
keys: writeni %F%<enter>
keys: ?fbuild F X P X E<enter>
keys: writeni %F%<enter>
keys: ?fbuild F W X Y Z<enter>
keys: writeln [%F%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset D=d
|
|hob>eset P=\\src
|
|hob>eset N=main
|
|hob>eset E=txt
|
|hob>?fbuild F D P N E writeln built
|built
|
|hob>writeni %F%
|d:\\src\\main.txt
|hob>?fbuild F X P X E
|
|hob>writeni %F%
|\\src\\.txt
|hob>?fbuild F W X Y Z
|
|hob>writeln [%F%]
|[]
|
|hob>

#### fbuild refuses a spec longer than 65 characters and keeps the variable
args: -mnothing
keys: eset F=old<enter>
keys: eset D=d<enter>
keys: eset P=\\ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp<enter>
keys: eset N=abc<enter>
keys: echo on<enter>
keys: ?fbuild F D P N E writeln no<enter>
keys: writeni %F%<enter>
keys: eset N=ab<enter>
keys: ?fbuild F D P N E<enter>
keys: writeni %F%<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset F=old
|
|hob>eset D=d
|
|hob>eset P=\\ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
|
|hob>eset N=abc
|
|hob>echo on
|
|hob>?fbuild F D P N E writeln no
|
|HOB Error:\tmissing or invalid arguments to fbuild
|[4002:1]
|hob>writeni %F%
|old
|hob>eset N=ab
|
|hob>?fbuild F D P N E
|
|hob>writeni %F%
|d:\\ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp\\ab
|hob>

#### time stores the date and time of the DOS clock
args: -mnothing
keys: ?time T<enter>
keys: writeni [%T%]<enter>
keys: ?time T echo on<enter>
keys: echo<enter>
keys: ?^time T echo on<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?time T
|
|hob>writeni [%T%]
|[Sat Mar 07 09:05:03 2026]
|hob>?time T echo on
|HOB Error:  missing or invalid argument to ?time
|
|hob>echo
|hob: echo is off
|
|hob>?^time T echo on
|HOB Error:  missing or invalid argument to ?time
|
|hob>echo
|hob: echo is on
|
|hob>

#### a rest that ?^time runs may go to the command processor
args: -mnothing
keys: ?^time T touch made<enter>
keys: ?exist made writeln made<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?^time T touch made
|HOB Error:  missing or invalid argument to ?time
|
|hob>?exist made writeln made
|made
|
|hob>

#### null holds for a variable that is not set
args: -mnothing
keys: ?null X writeln empty<enter>
keys: eset X=1<enter>
keys: ?null x writeln empty<enter>
keys: ?^null X writeln set<enter>
keys: ?null<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?null X writeln empty
|empty
|
|hob>eset X=1
|
|hob>?null x writeln empty
|
|hob>?^null X writeln set
|set
|
|hob>?null
|
|hob>

#### first stores the first character and runs only when negated
args: -mnothing
keys: ?first hello K writeln no<enter>
keys: writeni [%K%]<enter>
keys: ?^first world K writeln next<enter>
keys: writeni [%K%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?first hello K writeln no
|
|hob>writeni [%K%]
|[h]
|hob>?^first world K writeln next
|next
|
|hob>writeni [%K%]
|[w]
|hob>

#### undefined computations run nothing
args: -mnothing
keys: ?foo x writeln no<enter>
keys: ?^foo x writeln no<enter>
keys: ?<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?foo x writeln no
|Undefined computation '?foo'
|
|hob>?^foo x writeln no
|Undefined computation '?^foo'
|
|hob>?
|Undefined computation '?'
|
|hob>

#### argument errors show message and code in their order
args: -mnothing
keys: echo on<enter>
keys: ?fparse a b c d<enter>
keys: ?fbuild a<enter>
keys: ?time<enter>
keys: ?input<enter>
keys: ?first a<enter>
keys: ?foo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>?fparse a b c d
|[4001:1]
|HOB Error:\tmissing or invalid arguments to fparse
|
|hob>?fbuild a
|
|HOB Error:\tmissing or invalid arguments to fbuild
|[4002:1]
|hob>?time
|HOB Error:  missing or invalid argument to ?time
|[4003:1]
|hob>?input
|
|HOB Error:  input missing argument[4004:1]
|hob>?first a
|[4005:1]
|HOB Error: missing argument to ?first
|
|hob>?foo
|[4006:1]Undefined computation '?foo'
|
|hob>

#### input reads a line that joins the history
args: -mnothing
env: COMSPEC=/bin/echo
keys: ?input NAME writeln got<enter>
keys: hello world<enter>
keys: writeni [%NAME%]<enter>
keys: <up><up><enter>
keys: ?input NAME writeln got<enter>
keys: <enter>
keys: writeln [%NAME%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input NAME writeln got
|hello world
|got
|
|hob>writeni [%NAME%]
|[hello world]
|hob>hello world
|-c hello world
|
|hob>?input NAME writeln got
|
|
|hob>writeln [%NAME%]
|[]
|
|hob>
