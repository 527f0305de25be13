# The macro file and the start-up macro: "hobinit" at start-up, the two
# header forms, letter case of names, comments, line ends, control-Z, the
# first of two macros of a name, and macro files that cannot be read. The
# command processor is set to a file that does not exist, so that a line
# that reaches it says so in the shell's own words.

#### hobinit runs once at start-up and is then undefined
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|writeln hello from hobinit
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|hello from hobinit
|
|hob>showm
|loaded macros:
|
|
|
|hob>

#### undef hobinit runs even when hobinit failed
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|echo on
|writeln hi
|abort
|writeln never
out:
|HOB version 1.1
|macro file is macros.hob
|
|<M>writeln hi
|hi
|
|<M>abort
|[1001:1]
|<M>undef hobinit
|macro hobinit deleted
|
|hob>

#### without hobinit the line goes to the command processor
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01other
|writeln other
out:
|HOB version 1.1
|macro file is macros.hob
|Invalid filespec for COMMAND.COM
|
|hob>

#### -m nothing: no macro file, and hobinit is not run
env: COMSPEC=/nonexistent
args: -mNOTHING
file-crlf: macros.hob
|\x01hobinit
|writeln hello
|\x01m
|writeln m
keys: mfile<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is NOTHING
|
|hob>mfile
|macro file is
|
|hob>m
|Invalid filespec for COMMAND.COM
|
|hob>

#### -m naming a directory takes macros.hob in it
env: COMSPEC=/nonexistent
args: -mtools
dir: tools
file-crlf: tools/macros.hob
|\x01hobinit
|writeln hello from tools
out:
|HOB version 1.1
|macro file is tools
|hello from tools
|
|hob>

#### a macro file that cannot be opened is reported at each lookup
env: COMSPEC=/nonexistent
args: -mmissing.hob
keys: zz<enter>
out:
|HOB version 1.1
|macro file is missing.hob
|
|HOB Error: can't open macro file missing.hob
|Invalid filespec for COMMAND.COM
|
|hob>zz
|
|HOB Error: can't open macro file missing.hob
|Invalid filespec for COMMAND.COM
|
|hob>

#### a directory named like the macro file is searched for macros.hob inside
env: COMSPEC=/nonexistent
args: -mtools\\macros.hob
dir: tools/macros.hob
out:
|HOB version 1.1
|macro file is tools\\macros.hob
|
|HOB Error: can't open macro file tools\\macros.hob\\macros.hob
|Invalid filespec for COMMAND.COM
|
|hob>

#### both header forms and names in any letter case
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01
|Foo
|writeln foo
|\x01bar
|writeln bar
keys: FOO<enter>
keys: Bar<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>FOO
|foo
|
|hob>Bar
|bar
|
|hob>showm
|loaded macros:
|
|Bar\tFOO\t
|
|
|hob>

#### comments, host line ends and control-Z
env: COMSPEC=/nonexistent
file-raw: macros.hob
|\x01hobinit\n
|\x01m\r\n
|writeln a { a comment\r\n
|{ a whole line of comment\r\n
|writeln b\n
|\x1a\x01n\r\n
|writeln n\r\n
keys: showm m<enter>
keys: n<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>showm m
|macro:\tm
|writeln a
|
|writeln b
|
|
|hob>n
|Invalid filespec for COMMAND.COM
|
|hob>

#### the first of two macros of a name is taken
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01twice
|writeln first
|\x01TWICE
|writeln second
keys: twice<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>twice
|first
|
|hob>

#### a blank after a name makes it another name
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01spaced 
|writeln spaced
keys: spaced<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>spaced
|Invalid filespec for COMMAND.COM
|
|hob>

#### a macro with an empty body runs nothing
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01empty
|\x01next
|writeln next
keys: empty<enter>
keys: next<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>empty
|
|hob>next
|next
|
|hob>

#### a body too long for the load buffer is refused
env: COMSPEC=/nonexistent
file-crlf: macros.hob
|\x01hobinit
|\x01big
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|writeln never
keys: big<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>big
|
|HOB Error: macro 'big' too long
|Invalid filespec for COMMAND.COM
|
|hob>showm
|loaded macros:
|
|
|
|hob>
