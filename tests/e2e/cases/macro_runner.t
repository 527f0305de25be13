# The macro line runner: labels and goto, return, abort, nesting, the cut of
# long body lines, arguments, and the trace of body lines with echo on.
# Every macro file starts with an empty "hobinit", so that start-up runs
# nothing.

#### goto skips to the label and runs the rest of the label line
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln one
|:top writeln two
|goto end
|writeln three
|:end writeln four
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|one
|two
|four
|
|hob>

#### the label is the whole rest of the goto line
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln before
|goto end now
|writeln after
|:end writeln end
keys: m<enter>
keys: writeln next<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|before
|
|HOB Error:  Label 'end now' not found
|
|hob>writeln next
|next
|
|hob>

#### a comment after the label leaves no blank in it
file-crlf: macros.hob
|\x01hobinit
|\x01m
|goto end    { skip the middle
|writeln middle
|:end writeln end
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|end
|
|hob>

#### labels keep their case and are found before the current line
file-crlf: macros.hob
|\x01hobinit
|\x01m
|goto second
|:first writeln first
|goto END
|:second writeln second
|goto first
|:END writeln upper
|:end writeln lower
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|second
|first
|upper
|lower
|
|hob>

#### a label line alone and empty lines run nothing
file-crlf: macros.hob
|\x01hobinit
|\x01m
|:loop
|
|   writeln indented
|:done
keys: echo on<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>m
|
|<M>writeln indented
|indented
|
|hob>

#### return in an inner macro ends only that macro
file-crlf: macros.hob
|\x01hobinit
|\x01outer
|writeln a
|inner
|writeln c
|\x01inner
|writeln b
|return
|writeln never
keys: outer<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>outer
|a
|b
|c
|
|hob>

#### abort in an inner macro ends both and is traced with echo on
file-crlf: macros.hob
|\x01hobinit
|\x01outer
|inner
|writeln never
|\x01inner
|abort
|writeln never
keys: echo on<enter>
keys: outer<enter>
keys: writeln next<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>outer
|
|<M>inner
|
|<M>abort
|[1001:1]
|hob>writeln next
|next
|
|hob>

#### a macro calling itself three deep goes on where each level stopped
file-crlf: macros.hob
|\x01hobinit
|\x01r
|writeln enter %1
|goto l%1
|:l3 r 2
|goto done
|:l2 r 1
|goto done
|:l1 writeln bottom
|:done writeln leave %1
keys: r 3<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>r 3
|enter 3
|enter 2
|enter 1
|bottom
|leave 1
|leave 2
|leave 3
|
|hob>

# With ten opens active, every keyword lookup is refused: the tenth level
# stops at its first line.
#### the eleventh open is refused
file-crlf: macros.hob
|\x01hobinit
|\x01d
|write x
|d
|writeln never
keys: d<enter>
keys: writeln next<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>d
|xxxxxxxxx
|HOB Error:  too many nested macros
|
|hob>writeln next
|next
|
|hob>

#### a body line longer than 132 characters runs cut at 132
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln 12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
|writeln next
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234
|next
|
|hob>

#### arguments, all of them, and the shift
file-crlf: macros.hob
|\x01hobinit
|\x01args
|writeln [%0] [%1] [%2] [%9] [%*]
|writeln first %1 %<
|writeln now [%1] [%2] [%*]
keys: ARGS a b c<enter>
keys: args<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>ARGS a b c
|[ARGS] [a] [b] [] [a b c]
|first a
|now [b] [c] [b c]
|
|hob>args
|[args] [] [] [] []
|first
|now [] [] []
|
|hob>

#### an error in a body line stops the macro and every caller
file-crlf: macros.hob
|\x01hobinit
|\x01outer
|inner
|writeln never
|\x01inner
|writeln in
|def
|writeln never
keys: outer<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>outer
|in
|I beg your pardon.
|
|hob>

#### with echo on every body line is traced after its substitution
file-crlf: macros.hob
|\x01hobinit
|\x01m
|writeln %1 and %2
keys: echo on<enter>
keys: m x y<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>m x y
|
|<M>writeln x and y
|x and y
|
|hob>

# A DOS command word is taken before the macro file is searched, but not
# when no blank follows it; a macro in memory comes before everything.
#### macros named like a DOS command or a built-in
file-crlf: macros.hob
|\x01hobinit
|\x01dir
|writeln my dir %1
keys: dir/w<enter>
keys: loadm dir<enter>
keys: dir /w<enter>
keys: def cd writeln my cd<enter>
keys: cd<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>dir/w
|my dir
|
|hob>loadm dir
|
|hob>dir /w
|my dir /w
|
|hob>def cd writeln my cd
|
|hob>cd
|my cd
|
|hob>
