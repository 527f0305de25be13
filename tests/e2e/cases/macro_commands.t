# The macro commands def, redef, undef, loadm, showm and mfile at the
# prompt. Every macro file starts with an empty "hobinit"; the command
# processor is set to a file that does not exist, so that a line that
# reaches it says so in the shell's own words.

#### def joins its words with single blanks and confirms with echo on
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: echo on<enter>
keys: def greet writeln   hello   world<enter>
keys: greet<enter>
keys: showm greet<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>def greet writeln   hello   world
|macro greet defined
|
|hob>greet
|
|<M>writeln hello world
|hello world
|
|hob>showm greet
|macro:\tgreet
|writeln hello world
|
|hob>

#### def with too few words complains; def x y makes x
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: def x<enter>
keys: def x writeln<enter>
keys: x<enter>
keys: showm x<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>def x
|I beg your pardon.
|
|hob>def x writeln
|
|hob>x
|
|
|hob>showm x
|macro:\tx
|writeln
|
|hob>

#### def refuses a name longer than 8 characters
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: echo on<enter>
keys: def abcdefghi writeln x<enter>
keys: def abcdefgh writeln x<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>def abcdefghi writeln x
|[2002:1]
|HOB Error:  macro name too long 'abcdefghi'
|
|hob>def abcdefgh writeln x
|macro abcdefgh defined
|
|hob>showm
|loaded macros:
|
|abcdefgh\t
|
|
|hob>

#### a second def hides the first; undef deletes only the newer
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: def m writeln old<enter>
keys: def M writeln new<enter>
keys: m<enter>
keys: showm<enter>
keys: echo on<enter>
keys: undef m nosuch<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>def m writeln old
|
|hob>def M writeln new
|
|hob>m
|new
|
|hob>showm
|loaded macros:
|
|M\tm\t
|
|
|hob>echo on
|
|hob>undef m nosuch
|macro m deleted
|
|hob>m
|
|<M>writeln old
|old
|
|hob>

#### undef of a running macro is refused
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01self
|writeln before
|undef self
|writeln never
keys: self<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>self
|before
|hob:  can't undef an open macro
|
|hob>showm
|loaded macros:
|
|self\t
|
|
|hob>

#### redef of a running macro: 2004, and the new text is made all the same
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: def r redef r writeln new<enter>
keys: echo on<enter>
keys: r<enter>
keys: echo off<enter>
keys: r<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>def r redef r writeln new
|
|hob>echo on
|
|hob>r
|
|<M>redef r writeln new
|[2004:1]hob:  can't undef an open macro
|macro r defined
|
|hob>echo off
|
|hob>r
|new
|
|hob>showm
|loaded macros:
|
|r\tr\t
|
|
|hob>

#### loadm loads ahead of use and names what it cannot find
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01a
|writeln a
|\x01b
|writeln b
keys: loadm<enter>
keys: loadm a nosuch b<enter>
keys: showm<enter>
keys: loadm toolongname a<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>loadm
|I beg your pardon.
|
|hob>loadm a nosuch b
|hob:  undefined macro 'nosuch'
|
|hob>showm
|loaded macros:
|
|b\ta\t
|
|
|hob>loadm toolongname a
|
|HOB Error:  macro name too long 'toolongname'
|hob:  undefined macro 'toolongname'
|
|hob>

#### showm prints texts, loading from the macro file
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01filed
|writeln one { a comment
|:lab writeln two
keys: def mem writeln mem<enter>
keys: showm MEM nosuch Filed<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>def mem writeln mem
|
|hob>showm MEM nosuch Filed
|macro:\tMEM
|writeln mem
|hob:  undefined macro 'nosuch'
|
|macro:\tFiled
|writeln one
|:lab writeln two
|
|
|hob>showm
|loaded macros:
|
|Filed\tmem\t
|
|
|hob>

#### showm lists eight names to a line, newest first
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
keys: def m1 x<enter>
keys: def m2 x<enter>
keys: def m3 x<enter>
keys: def m4 x<enter>
keys: def m5 x<enter>
keys: def m6 x<enter>
keys: def m7 x<enter>
keys: def m8 x<enter>
keys: showm<enter>
keys: def m9 x<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>def m1 x
|
|hob>def m2 x
|
|hob>def m3 x
|
|hob>def m4 x
|
|hob>def m5 x
|
|hob>def m6 x
|
|hob>def m7 x
|
|hob>def m8 x
|
|hob>showm
|loaded macros:
|
|m8\tm7\tm6\tm5\tm4\tm3\tm2\tm1
|
|
|hob>def m9 x
|
|hob>showm
|loaded macros:
|
|m9\tm8\tm7\tm6\tm5\tm4\tm3\tm2
|m1\t
|
|
|hob>

#### showm of the running macro prints its text and the macro goes on
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01shows
|showm shows
|writeln after
keys: shows<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>shows
|macro:\tshows
|showm shows
|writeln after
|
|after
|
|hob>

#### mfile shows and sets the name; nothing means no macro file
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln m
file-crlf: other.hob
|\x01o
|writeln from other
keys: mfile<enter>
keys: mfile other.hob extra<enter>
keys: mfile<enter>
keys: o<enter>
keys: mfile NoThInG<enter>
keys: mfile<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>mfile
|macro file is macros.hob
|
|hob>mfile other.hob extra
|
|hob>mfile
|macro file is other.hob
|
|hob>o
|from other
|
|hob>mfile NoThInG
|
|hob>mfile
|macro file is
|
|hob>m
|Invalid filespec for COMMAND.COM
|
|hob>

#### mfile of a directory, with and without a trailing backslash
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
dir: d
file-crlf: d/macros.hob
|\x01inside
|writeln inside d
keys: mfile d<enter>
keys: mfile<enter>
keys: mfile d\\<enter>
keys: mfile<enter>
keys: inside<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>mfile d
|
|hob>mfile
|macro file is d\\macros.hob
|
|hob>mfile d\\
|
|hob>mfile
|macro file is d\\macros.hob
|
|hob>inside
|inside d
|
|hob>

#### macros in memory stay when the macro file changes
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln from macros.hob
file-crlf: other.hob
|\x01m
|writeln from other.hob
keys: loadm m<enter>
keys: mfile other.hob<enter>
keys: m<enter>
keys: undef m<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>loadm m
|
|hob>mfile other.hob
|
|hob>m
|from macros.hob
|
|hob>undef m
|
|hob>m
|from other.hob
|
|hob>
