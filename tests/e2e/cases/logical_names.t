# Logical names: set and showl, the replacement of words in typed and macro
# lines, wildcards, and the bounds of the expansion. COMSPEC is /bin/echo, so
# a line that reaches the command processor shows as "-c" and the line.

#### a name is replaced wherever it stands as a word
args: -mnothing
env: COMSPEC=/bin/echo
keys: set ls dir /w<enter>
keys: ls a:<enter>
keys: showl ls<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set ls dir /w
|
|hob>ls a:
|-c dir /w a:
|
|hob>showl ls
|'ls' = 'dir /w'
|
|hob>

#### a wildcard puts the rest of the word where its value has the mark
args: -mnothing
env: COMSPEC=/bin/echo
keys: set cc! copy !.c a:<enter>
keys: ccmain<enter>
keys: cc<enter>
keys: showl cc! ccmain<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set cc! copy !.c a:
|
|hob>ccmain
|-c copy main.c a:
|
|hob>cc
|-c copy .c a:
|
|hob>showl cc! ccmain
|'cc!' = 'copy !.c a:'
|hob:  undefined logical 'ccmain'
|
|hob>

#### the quote form removes the word and both blanks stay
args: -mnothing
keys: set x '<enter>
keys: writeln [ x ]<enter>
keys: echo x on<enter>
keys: echo<enter>
keys: showl x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set x '
|
|hob>writeln [ x ]
|[  ]
|
|hob>echo x on
|
|hob>echo
|hob: echo is on
|
|hob>showl x
|'x' = ''
|
|hob>

#### set with the name alone deletes it
args: -mnothing
env: COMSPEC=/bin/echo
keys: set ls dir<enter>
keys: set ls<enter>
keys: showl ls<enter>
keys: ls<enter>
keys: set nosuch<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set ls dir
|
|hob>set ls
|
|hob>showl ls
|hob:  undefined logical 'ls'
|
|hob>ls
|-c ls
|
|hob>set nosuch
|
|hob>

#### names keep their letter case
args: -mnothing
env: COMSPEC=/bin/echo
keys: set LS dir<enter>
keys: ls<enter>
keys: LS<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set LS dir
|
|hob>ls
|-c ls
|
|hob>LS
|-c dir
|
|hob>

#### delimiters end words and are kept; dots, colons and quotes do not
args: -mnothing
keys: set a A<enter>
keys: set b B<enter>
keys: writeni a-b a.b a: 'a' x/a a\\a a+b a!<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a A
|
|hob>set b B
|
|hob>writeni a-b a.b a: 'a' x/a a\\a a+b a!
|A-B a.b a: 'a' x/A A\\A A+B a!
|hob>

#### a wildcard defined first covers a later exact name
args: -mnothing
keys: set d! writeln wild<enter>
keys: set dir writeln exact<enter>
keys: dir<enter>
keys: showl<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set d! writeln wild
|
|hob>set dir writeln exact
|
|hob>dir
|wild
|
|hob>showl
|logical names:
|
|'d!' = 'writeln wild'
|'dir' = 'writeln exact'
|
|hob>

#### a value may hold another name
args: -mnothing
keys: set a b<enter>
keys: set b c<enter>
keys: writeln a b<enter>
keys: showl a b<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a b
|
|hob>set b c
|
|hob>writeln a b
|c c
|
|hob>showl a b
|'a' = 'b'
|'b' = 'c'
|
|hob>

#### the complaint text comes from e$$
args: -mnothing
keys: echo yes<enter>
keys: set e$$ What?<enter>
keys: echo yes<enter>
keys: set e$$<enter>
keys: set<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo yes
|I beg your pardon.
|
|hob>set e$$ What?
|
|hob>echo yes
|What?
|
|hob>set e$$
|
|hob>set
|I beg your pardon.
|
|hob>

#### a redefinition goes to the end of the listing
args: -mnothing
keys: set a 1<enter>
keys: set b 2<enter>
keys: set a 3<enter>
keys: showl<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a 1
|
|hob>set b 2
|
|hob>set a 3
|
|hob>showl
|logical names:
|
|'b' = '2'
|'a' = '3'
|
|hob>

#### set joins its words by single blanks and takes them unexpanded
args: -mnothing
keys: set a b<enter>
keys: set c a   %%   x<enter>
keys: showl c<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a b
|
|hob>set c a   %%   x
|
|hob>showl c
|'c' = 'a % x'
|
|hob>

#### a name is replaced in a macro body line when it runs
args: -mnothing
keys: def m writeln ls<enter>
keys: set ls dir<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def m writeln ls
|
|hob>set ls dir
|
|hob>m
|dir
|
|hob>

#### a full table loses a redefinition without a word
args: -l16 -mnothing
keys: set ab 0123456789ab<enter>
keys: showl<enter>
keys: set c d<enter>
keys: set ab 0123456789abc<enter>
keys: showl<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set ab 0123456789ab
|
|hob>showl
|logical names:
|
|'ab' = '0123456789ab'
|
|hob>set c d
|
|hob>set ab 0123456789abc
|
|hob>showl
|logical names:
|
|
|hob>

#### a name defined as itself is stopped as a loop
args: -mnothing
keys: set a a<enter>
keys: writeln a<enter>
keys: echo on<enter>
keys: a b<enter>
keys: writeln next<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a a
|
|hob>writeln a
|HOB Error:  logical names loop in 'writeln a'
|
|hob>echo on
|
|hob>a b
|HOB Error:  logical names loop in 'a b'
|[1016:1]
|hob>writeln next
|next
|
|hob>

#### two names defined as each other are stopped as a loop
args: -mnothing
keys: set a b<enter>
keys: set b a<enter>
keys: writeln a<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a b
|
|hob>set b a
|
|hob>writeln a
|HOB Error:  logical names loop in 'writeln a'
|
|hob>

#### a wildcard whose value keeps its prefix is stopped as a loop
args: -mnothing
keys: set x! xy!<enter>
keys: writeln xa<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set x! xy!
|
|hob>writeln xa
|HOB Error:  logical names loop in 'writeln xa'
|
|hob>

#### a line that would grow past its store is refused
args: -mnothing
keys: set a vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv<enter>
keys: writeln a a<enter>
keys: writeln a a a<enter>
keys: writeln after<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>writeln a a
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>writeln a a a
|HOB Error:  line too long after logical names in 'writeln a a a'
|
|hob>writeln after
|after
|
|hob>

#### a word longer than 65 characters passes whole
args: -mnothing
keys: set nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn short<enter>
keys: set nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn never<enter>
keys: writeln nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: writeln nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn short
|
|hob>set nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn never
|
|hob>writeln nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|short
|
|hob>writeln nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>

#### a set value longer than 81 characters is refused and the old one kept
args: -mnothing
keys: set v old<enter>
keys: set v aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc<enter>
keys: showl v<enter>
keys: set v aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb<enter>
keys: showl v<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set v old
|
|hob>set v aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
|HOB Error:  value of logical 'v' longer than 81 characters
|
|hob>showl v
|'v' = 'old'
|
|hob>set v aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
|
|hob>showl v
|'v' = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb'
|
|hob>

#### with no table nothing is found and every definition is lost
args: -l0 -mnothing
env: COMSPEC=/bin/echo
build: test
env: HOB_TEST_FAULT=heap:1
keys: set a writeln x<enter>
keys: a<enter>
keys: showl<enter>
keys: showl a<enter>
keys: set e$$ What?<enter>
keys: echo yes<enter>
out:
|HOB version 1.1
|Unable to allocate 0 bytes for logical names
|macro file is nothing
|
|hob>set a writeln x
|
|hob>a
|-c a
|
|hob>showl
|logical names:
|
|
|hob>showl a
|hob:  undefined logical 'a'
|
|hob>set e$$ What?
|
|hob>echo yes
|I beg your pardon.
|
|hob>
