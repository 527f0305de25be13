# Tab completes the word before the cursor: command names of every kind as
# the first word, file and directory names (DOS and host form) after it,
# file names at ?input. One candidate is completed, several give their
# longest common beginning and a second Tab lists them, none rings the bell.
# PATH names only the case's own bin directory, so that the programs found
# are the case's.

#### a computation, a built-in command and a statement are completed as the first word
args: -mnothing
env: PATH=${CASEDIR}/bin
file: notes.txt
|x
keys: ?ex<tab>notes.txt writeln found<enter>
keys: ech<tab>on<enter>
keys: ech<tab><enter>
keys: pw<tab>done<enter>
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?exist notes.txt writeln found
|found
|
|hob>echo on
|
|hob>echo
|hob: echo is on
|
|hob>pwrite done
|done
|hob>

#### macros in memory and in the macro file, installed names and programs on PATH
args: -mtools.hob
env: PATH=${CASEDIR}/bin
file: tools.hob
|\x01hobinit
|\x01tidyup
|writeln tidy
|\x01
|zsweep
|writeln sweep
file: bin/zqtool
|echo zq ran
chmod: bin/zqtool 755
file: bin/zqdata
|not a program
keys: def greet writeln hi<enter>
keys: gre<tab><enter>
keys: tid<tab><enter>
keys: zsw<tab><enter>
keys: install zed ${PROBE}<enter>
keys: ze<tab>>probe.txt<enter>
keys: zq<tab><enter>
keys: GRE<tab><enter>
bells: 0
out:
|HOB version 1.1
|macro file is tools.hob
|
|hob>def greet writeln hi
|
|hob>greet
|hi
|
|hob>tidyup
|tidy
|
|hob>zsweep
|sweep
|
|hob>install zed ${PROBE}
|
|hob>zed >probe.txt
|
|hob>zqtool
|zq ran
|
|hob>GREET
|hi
|
|hob>

#### completing runs nothing and loads nothing
# The name of a macro file macro is found without loading it: showm lists no
# macro in memory afterwards.
args: -mtools.hob
env: PATH=${CASEDIR}/bin
file: tools.hob
|\x01hobinit
|\x01tidyup
|writeln tidy
keys: tid<tab><ctrl-u>showm<enter>
bells: 0
out:
|HOB version 1.1
|macro file is tools.hob
|
|hob>showm
|loaded macros:
|
|
|
|hob>

#### several commands: the common beginning, then a second Tab lists them below the line
# The first Tab adds "ite"; the next one, with nothing to add, rings; the one
# after it lists, and the prompt and the line come again.
args: -mnothing
env: PATH=${CASEDIR}/bin
keys: wr<tab><tab><tab>ln listed<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write
|write    writeln  writeni
|
|hob>writeln listed
|listed
|
|hob>

#### no candidate rings the bell and changes nothing
args: -mnothing
env: PATH=${CASEDIR}/bin
file: notes.txt
keys: zzq<tab><tab><ctrl-u>writeln zzq<tab> no<tab><enter>
bells: 3
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln zzq notes.txt
|zzq notes.txt
|
|hob>

#### file names in DOS form, in the letter case typed
args: -mnothing
dir: src
file: src/main.c
file: src/make.txt
file: src/Readme
keys: ?exist src\\mai<tab>writeln one<enter>
keys: ?exist SRC\\MAI<tab>writeln capitals<enter>
keys: writeni src\\re<tab><enter>
keys: writeni .\\sr<tab><enter>
keys: writeni src\\ma<tab><tab><enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?exist src\\main.c writeln one
|one
|
|hob>?exist SRC\\MAIN.C writeln capitals
|capitals
|
|hob>writeni src\\readme
|src\\readme
|hob>writeni .\\src\\
|.\\src\\
|hob>writeni src\\ma
|main.c    make.txt
|
|hob>writeni src\\ma
|src\\ma
|hob>

#### file names in host form, from the root and from the home directory
args: -mnothing
dir: src
file: notes.txt
keys: ?isdir ${CASEDIR}/sr<tab> writeln dir<enter>
keys: writeni ~/no<tab><enter>
keys: writeni s<tab><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?isdir ${CASEDIR}/src/ writeln dir
|dir
|
|hob>writeni ~/notes.txt
|~/notes.txt
|hob>writeni src/
|src/
|hob>

#### a name completed from ~/ is the home directory to cd, ?exist and redirection
args: -mnothing
dir: Documents
file: notes.md
|x
keys: cd ~/D<tab><enter>
keys: pwrite $p<enter>
keys: ?exist ~/notes.md writeln found<enter>
keys: writeln hi>~/out.txt<enter>
keys: cd ~<enter>
keys: pwrite $p<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>cd ~/Documents/
|
|hob>pwrite $p
|C:\\${CASEDOS}\\Documents
|hob>?exist ~/notes.md writeln found
|found
|
|hob>writeln hi>~/out.txt
|
|hob>cd ~
|
|hob>pwrite $p
|C:\\${CASEDOS}
|hob>
file-check-crlf: out.txt
|hi

#### cd takes a quoted name that Tab left open, also after ~/
args: -mnothing
dir: dir one
dir: My Documents
keys: cd d<tab><enter>
keys: pwrite $p<enter>
keys: cd ~/M<tab><enter>
keys: pwrite $p<enter>
keys: cd "dir one" x<enter>
keys: pwrite $p<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>cd "dir one/
|
|hob>pwrite $p
|C:\\${CASEDOS}\\dir one
|hob>cd ~/"My Documents/
|
|hob>pwrite $p
|C:\\${CASEDOS}\\My Documents
|hob>cd "dir one" x
|
|hob>pwrite $p
|C:\\${CASEDOS}\\My Documents
|hob>

#### a % completed into a command line is doubled, and the line runs with one %
# The command processor and writeln get the name with its single %, also
# inside quotes and after a common beginning that was completed first; a
# value read by ?input gets no % substitution, so nothing is doubled there.
args: -mnothing
file: q/%path%.txt
|one
file: r/my %x%.txt
|two
file: p/%a%1
file: p/%a%2
keys: cat q/<tab><enter>
keys: cat r/<tab><enter>
keys: writeln p/<tab><tab><tab>1<enter>
keys: ?input V<enter>
keys: q/<tab><enter>
keys: writeln [%V%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>cat q/%%path%%.txt
|one
|
|hob>cat "r/my %%x%%.txt"
|two
|
|hob>writeln p/%%a%%
|%a%1  %a%2
|
|hob>writeln p/%%a%%1
|p/%a%1
|
|hob>?input V
|q/%path%.txt
|
|hob>writeln [%V%]
|[q/%path%.txt ]
|
|hob>

#### in the middle of a line the blank or separator after the word is not doubled
# The cursor goes past the one the line has; in insert mode the text typed
# then comes after it.
args: -mnothing
dir: sub
file: file.txt
keys: <ins>writeln fi rest<left><left><left><left><left><tab>new <enter>
keys: writeln su/x<left><left><tab>y<enter>
keys: writeln "fi" rest<left><left><left><left><left><left><tab>last <enter>
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln file.txt new rest
|file.txt new rest
|
|hob>writeln sub/yx
|sub/yx
|
|hob>writeln "file.txt" last rest
|"file.txt" last rest
|
|hob>

#### a directory's listing marks directories with the word's separator
args: -mnothing
dir: d/sub
file: d/file.txt
keys: writeni d\\<tab><tab><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni d\\
|file.txt  sub\\
|
|hob>writeni d\\
|d\\
|hob>

#### a name holding blanks is completed inside double quotes
args: -mnothing
dir: My Documents
file: my file.txt
keys: writeni my<tab><enter>
keys: writeni My<tab><enter>
keys: writeni "my f<tab><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni "my file.txt"
|"my file.txt"
|hob>writeni "My Documents/
|"My Documents/
|hob>writeni "my file.txt"
|"my file.txt"
|hob>

#### a directory that cannot be read rings the bell
args: -mnothing
file: notes.txt
keys: writeni nosuch\\x<tab><tab><ctrl-u>writeni notes.txt\\x<tab> no<tab><enter>
bells: 3
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni notes.txt\\x notes.txt
|notes.txt\\x notes.txt
|hob>

#### a listing that would fill more than the screen asks first; n shows nothing
args: -mnothing
file: many/aa_with_a_name_long_enough_for_a_row.txt
file: many/bb_with_a_name_long_enough_for_a_row.txt
file: many/cc_with_a_name_long_enough_for_a_row.txt
file: many/dd_with_a_name_long_enough_for_a_row.txt
file: many/ee_with_a_name_long_enough_for_a_row.txt
file: many/ff_with_a_name_long_enough_for_a_row.txt
file: many/gg_with_a_name_long_enough_for_a_row.txt
file: many/hh_with_a_name_long_enough_for_a_row.txt
file: many/ii_with_a_name_long_enough_for_a_row.txt
file: many/jj_with_a_name_long_enough_for_a_row.txt
file: many/kk_with_a_name_long_enough_for_a_row.txt
file: many/ll_with_a_name_long_enough_for_a_row.txt
file: many/mm_with_a_name_long_enough_for_a_row.txt
file: many/nn_with_a_name_long_enough_for_a_row.txt
file: many/oo_with_a_name_long_enough_for_a_row.txt
file: many/pp_with_a_name_long_enough_for_a_row.txt
file: many/qq_with_a_name_long_enough_for_a_row.txt
file: many/rr_with_a_name_long_enough_for_a_row.txt
file: many/ss_with_a_name_long_enough_for_a_row.txt
file: many/tt_with_a_name_long_enough_for_a_row.txt
file: many/uu_with_a_name_long_enough_for_a_row.txt
file: many/vv_with_a_name_long_enough_for_a_row.txt
file: many/ww_with_a_name_long_enough_for_a_row.txt
file: many/xx_with_a_name_long_enough_for_a_row.txt
file: many/yy_with_a_name_long_enough_for_a_row.txt
file: many/zz_with_a_name_long_enough_for_a_row.txt
keys: writeni many/<tab><tab>n<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni many/
|Display all 26 possibilities? (y or n)
|
|hob>writeni many/
|many/
|hob>

#### y shows the listing that fills more than the screen
args: -mnothing
file: many/aa_with_a_name_long_enough_for_a_row.txt
file: many/bb_with_a_name_long_enough_for_a_row.txt
file: many/cc_with_a_name_long_enough_for_a_row.txt
file: many/dd_with_a_name_long_enough_for_a_row.txt
file: many/ee_with_a_name_long_enough_for_a_row.txt
file: many/ff_with_a_name_long_enough_for_a_row.txt
file: many/gg_with_a_name_long_enough_for_a_row.txt
file: many/hh_with_a_name_long_enough_for_a_row.txt
file: many/ii_with_a_name_long_enough_for_a_row.txt
file: many/jj_with_a_name_long_enough_for_a_row.txt
file: many/kk_with_a_name_long_enough_for_a_row.txt
file: many/ll_with_a_name_long_enough_for_a_row.txt
file: many/mm_with_a_name_long_enough_for_a_row.txt
file: many/nn_with_a_name_long_enough_for_a_row.txt
file: many/oo_with_a_name_long_enough_for_a_row.txt
file: many/pp_with_a_name_long_enough_for_a_row.txt
file: many/qq_with_a_name_long_enough_for_a_row.txt
file: many/rr_with_a_name_long_enough_for_a_row.txt
file: many/ss_with_a_name_long_enough_for_a_row.txt
file: many/tt_with_a_name_long_enough_for_a_row.txt
file: many/uu_with_a_name_long_enough_for_a_row.txt
file: many/vv_with_a_name_long_enough_for_a_row.txt
file: many/ww_with_a_name_long_enough_for_a_row.txt
file: many/xx_with_a_name_long_enough_for_a_row.txt
file: many/yy_with_a_name_long_enough_for_a_row.txt
file: many/zz_with_a_name_long_enough_for_a_row.txt
keys: writeni many/<tab><tab>y<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni many/
|Display all 26 possibilities? (y or n)
|aa_with_a_name_long_enough_for_a_row.txt
|bb_with_a_name_long_enough_for_a_row.txt
|cc_with_a_name_long_enough_for_a_row.txt
|dd_with_a_name_long_enough_for_a_row.txt
|ee_with_a_name_long_enough_for_a_row.txt
|ff_with_a_name_long_enough_for_a_row.txt
|gg_with_a_name_long_enough_for_a_row.txt
|hh_with_a_name_long_enough_for_a_row.txt
|ii_with_a_name_long_enough_for_a_row.txt
|jj_with_a_name_long_enough_for_a_row.txt
|kk_with_a_name_long_enough_for_a_row.txt
|ll_with_a_name_long_enough_for_a_row.txt
|mm_with_a_name_long_enough_for_a_row.txt
|nn_with_a_name_long_enough_for_a_row.txt
|oo_with_a_name_long_enough_for_a_row.txt
|pp_with_a_name_long_enough_for_a_row.txt
|qq_with_a_name_long_enough_for_a_row.txt
|rr_with_a_name_long_enough_for_a_row.txt
|ss_with_a_name_long_enough_for_a_row.txt
|tt_with_a_name_long_enough_for_a_row.txt
|uu_with_a_name_long_enough_for_a_row.txt
|vv_with_a_name_long_enough_for_a_row.txt
|ww_with_a_name_long_enough_for_a_row.txt
|xx_with_a_name_long_enough_for_a_row.txt
|yy_with_a_name_long_enough_for_a_row.txt
|zz_with_a_name_long_enough_for_a_row.txt
|
|hob>writeni many/
|many/
|hob>

#### a listing that fits the screen is shown without asking
args: -mnothing
file: some/aa_with_a_name_long_enough_for_a_row.txt
file: some/bb_with_a_name_long_enough_for_a_row.txt
file: some/cc_with_a_name_long_enough_for_a_row.txt
file: some/dd_with_a_name_long_enough_for_a_row.txt
file: some/ee_with_a_name_long_enough_for_a_row.txt
file: some/ff_with_a_name_long_enough_for_a_row.txt
file: some/gg_with_a_name_long_enough_for_a_row.txt
file: some/hh_with_a_name_long_enough_for_a_row.txt
file: some/ii_with_a_name_long_enough_for_a_row.txt
file: some/jj_with_a_name_long_enough_for_a_row.txt
file: some/kk_with_a_name_long_enough_for_a_row.txt
file: some/ll_with_a_name_long_enough_for_a_row.txt
file: some/mm_with_a_name_long_enough_for_a_row.txt
file: some/nn_with_a_name_long_enough_for_a_row.txt
file: some/oo_with_a_name_long_enough_for_a_row.txt
file: some/pp_with_a_name_long_enough_for_a_row.txt
file: some/qq_with_a_name_long_enough_for_a_row.txt
file: some/rr_with_a_name_long_enough_for_a_row.txt
file: some/ss_with_a_name_long_enough_for_a_row.txt
file: some/tt_with_a_name_long_enough_for_a_row.txt
file: some/uu_with_a_name_long_enough_for_a_row.txt
file: some/vv_with_a_name_long_enough_for_a_row.txt
file: some/ww_with_a_name_long_enough_for_a_row.txt
file: some/xx_with_a_name_long_enough_for_a_row.txt
keys: writeni some/<tab><tab><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni some/
|aa_with_a_name_long_enough_for_a_row.txt
|bb_with_a_name_long_enough_for_a_row.txt
|cc_with_a_name_long_enough_for_a_row.txt
|dd_with_a_name_long_enough_for_a_row.txt
|ee_with_a_name_long_enough_for_a_row.txt
|ff_with_a_name_long_enough_for_a_row.txt
|gg_with_a_name_long_enough_for_a_row.txt
|hh_with_a_name_long_enough_for_a_row.txt
|ii_with_a_name_long_enough_for_a_row.txt
|jj_with_a_name_long_enough_for_a_row.txt
|kk_with_a_name_long_enough_for_a_row.txt
|ll_with_a_name_long_enough_for_a_row.txt
|mm_with_a_name_long_enough_for_a_row.txt
|nn_with_a_name_long_enough_for_a_row.txt
|oo_with_a_name_long_enough_for_a_row.txt
|pp_with_a_name_long_enough_for_a_row.txt
|qq_with_a_name_long_enough_for_a_row.txt
|rr_with_a_name_long_enough_for_a_row.txt
|ss_with_a_name_long_enough_for_a_row.txt
|tt_with_a_name_long_enough_for_a_row.txt
|uu_with_a_name_long_enough_for_a_row.txt
|vv_with_a_name_long_enough_for_a_row.txt
|ww_with_a_name_long_enough_for_a_row.txt
|xx_with_a_name_long_enough_for_a_row.txt
|
|hob>writeni some/
|some/
|hob>

#### at ?input Tab completes file names, also as the first word
args: -mnothing
dir: src
file: src/main.c
keys: ?input V<enter>
keys: src\\ma<tab><enter>
keys: writeln %V%<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V
|src\\main.c
|
|hob>writeln %V%
|srcmain.c
|
|hob>

#### a Tab in the save reply rings the bell and types nothing, as before
args: -mnothing
keys: writeln a<enter>
keys: <up><end><enter>sa<tab>ved.txt<enter><enter>
bells: 1
file-check-crlf: saved.txt
|writeln a

#### a tab in a piped script completes nothing
args: -mnothing
stdin: pipe
file: xyz.txt
keys: writeln x\tdone\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|xdone
