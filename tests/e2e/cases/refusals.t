# Lines the pipeline refuses: the macro statements goto, return and abort
# typed at the prompt, a keyword longer than 8 characters, and the extension
# trap when no exttrap macro is loaded.

#### goto, return and abort typed at the prompt are refused
args: -mnothing
keys: goto x<enter>
keys: return<enter>
keys: abort now<enter>
keys: GOTO<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>goto x
|
|HOB Error:  goto can't be used at command level
|
|hob>return
|
|HOB Error:  return can't be used at command level
|
|hob>abort now
|
|HOB Error:  abort can't be used at command level
|
|hob>GOTO
|
|HOB Error:  goto can't be used at command level
|
|hob>

#### a refused goto is the end of its line and leaves nothing behind
args: -mnothing
keys: goto x<enter>
keys: writeln next<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>goto x
|
|HOB Error:  goto can't be used at command level
|
|hob>writeln next
|next
|
|hob>

#### a keyword of nine characters is too long; one of eight is not
# The eight-letter word goes on to the command processor, here the probe,
# whose return code the echo trace shows.
args: -mnothing
env: COMSPEC=${PROBE}
env: PROBE_QUIET=1
env: PROBE_EXIT=7
keys: abcdefghi<enter>
keys: ABCDEFGHIJ/x<enter>
keys: echo on<enter>
keys: abcdefgh<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>abcdefghi
|HOB Error:  keyword 'abcdefghi' too long
|
|hob>ABCDEFGHIJ/x
|HOB Error:  keyword 'ABCDEFGHIJ' too long
|
|hob>echo on
|
|hob>abcdefgh
|
|RCL = 7   RCH = 0
|
|hob>

#### a malformed file name as keyword gets the length test
# A name of more than 8 characters before its dot, or an extension of more
# than 3 after it, is no file name: the keyword is simply too long.
args: -mnothing
keys: averylongname.txt<enter>
keys: main.text<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>averylongname.txt
|HOB Error:  keyword 'averylongname.txt' too long
|
|hob>main.text
|HOB Error:  keyword 'main.text' too long
|
|hob>

#### a name with an extension needs the exttrap macro
# features.doc is 12 characters long but reaches the trap, not the length
# test; cd.. is the name cd with the extension "..".
args: -mnothing
keys: readme.txt<enter>
keys: readme.txt /p<enter>
keys: features.doc<enter>
keys: cd..<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>readme.txt
|HOB Error:  macro 'exttrap' not loaded
|
|hob>readme.txt /p
|HOB Error:  macro 'exttrap' not loaded
|
|hob>features.doc
|HOB Error:  macro 'exttrap' not loaded
|
|hob>cd..
|HOB Error:  macro 'exttrap' not loaded
|
|hob>

#### the exttrap macro in the macro file does not count until it is loaded
# The trap searches memory only.
file: macros.hob
|\x01hobinit
|{ nothing at start
|\x01exttrap
|writeln trapped
keys: readme.txt<enter>
keys: loadm exttrap<enter>
keys: readme.txt<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>readme.txt
|HOB Error:  macro 'exttrap' not loaded
|
|hob>loadm exttrap
|
|hob>readme.txt
|trapped
|
|hob>
