# Start-up: the sign-on banner, the macro file line, the start-up macro, and
# the option parser's complaint with its listing of the legal options on
# standard error (each line 66 characters but the m line).

#### the banner, the macro file line and the first prompt, byte for byte
args: -mnothing
mode: raw
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K

#### -m followed by a separate word is an empty macro file name
# "-m" alone copies the empty text; "nothing" is an argument that is not an
# option, and is ignored.
args: -m nothing
mode: raw
out:
|HOB version 1.1
|macro file is\x20
|
|hob>\e[K

#### the start-up macro runs from macros.hob and is then removed from memory
file: macros.hob
|\x01hobinit
|writeln started
|\x01other
|writeln other
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|started
|
|hob>showm
|loaded macros:
|
|
|
|hob>

#### -m naming a directory takes macros.hob in that directory
args: -msub
dir: sub
file: sub/macros.hob
|\x01hobinit
|writeln from sub
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is sub
|from sub
|
|hob>mfile
|macro file is sub\\macros.hob
|
|hob>

#### an illegal option lists the legal options on standard error, in CR LF lines
args: -mnothing -x
mode: raw
out:
|HOB version 1.1
|Illegal argument <x>.\tLegal arguments are:
|
|-p       permanent mode                           (value is OFF  )
|-l<num>  logical name space allocation            (value is 2048 )
|-i       Use IBM keyboard and screen              (value is OFF  )
|-m<str>  macro file name                          (value is <nothing>)
|-r       disable internal i/o redirection         (value is OFF  )
|
|macro file is nothing
|
|hob>\e[K

#### -p -x -i: the option before the bad letter applies, the one after does not
# -p shows ON in the listing and exit is refused; -i was never parsed, so
# cls writes the ANSI sequence.
args: -mnothing -p -x -i
keys: exit<enter>
keys: cls<enter>
out:
|HOB version 1.1
|Illegal argument <x>.\tLegal arguments are:
|
|-p       permanent mode                           (value is ON   )
|-l<num>  logical name space allocation            (value is 2048 )
|-i       Use IBM keyboard and screen              (value is OFF  )
|-m<str>  macro file name                          (value is <nothing>)
|-r       disable internal i/o redirection         (value is OFF  )
|
|macro file is nothing
|
|hob>exit
|HOB Error:  can't exit from startup level
|
|hob>cls
|\e[H\e[J
|hob>

#### letters share one word, a number ends where its digits do, and the letter is shown as typed
# -l4096p sets 4096 and then p; the bad letter is shown in its own case.
args: -mnothing -l4096p -X
out:
|HOB version 1.1
|Illegal argument <X>.\tLegal arguments are:
|
|-p       permanent mode                           (value is ON   )
|-l<num>  logical name space allocation            (value is 4096 )
|-i       Use IBM keyboard and screen              (value is OFF  )
|-m<str>  macro file name                          (value is <nothing>)
|-r       disable internal i/o redirection         (value is OFF  )
|
|macro file is nothing
|
|hob>

#### a hexadecimal number, and "--" complains about the second dash
args: -mnothing -l0x10 --
out:
|HOB version 1.1
|Illegal argument <->.\tLegal arguments are:
|
|-p       permanent mode                           (value is OFF  )
|-l<num>  logical name space allocation            (value is 16   )
|-i       Use IBM keyboard and screen              (value is OFF  )
|-m<str>  macro file name                          (value is <nothing>)
|-r       disable internal i/o redirection         (value is OFF  )
|
|macro file is nothing
|
|hob>

#### an option letter in upper case works like the lower case one
args: -mnothing -P
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>exit
|HOB Error:  can't exit from startup level
|
|hob>

#### arguments that are not options are ignored
args: stray -mnothing words
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>mfile
|macro file is
|
|hob>
