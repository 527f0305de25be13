# Started without -m, HOB takes macros.hob in the start directory if there
# is one, else the user's own $XDG_CONFIG_HOME/hob/macros.hob
# (~/.config/hob/macros.hob when that variable is unset), else no macro file
# at all; the start-up line names the file in use. With -m the name given is
# used, found or not. (The case directory is HOME.)

#### with no macro file anywhere there is none, and nothing complains
file: notes.txt
|n
keys: ls<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is
|
|hob>ls
|notes.txt
|
|hob>mfile
|macro file is
|
|hob>

#### the user's ~/.config/hob/macros.hob when the start directory has none
file: .config/hob/macros.hob
|\x01hobinit
|writeln from the user's own file
|\x01hi
|writeln hi
dir: work
keys: cd work<enter>
keys: hi<enter>
out:
|HOB version 1.1
|macro file is ${CASEDIR}/.config/hob/macros.hob
|from the user's own file
|
|hob>cd work
|
|hob>hi
|hi
|
|hob>

#### XDG_CONFIG_HOME, when it is an absolute path, comes before ~/.config
env: XDG_CONFIG_HOME=${CASEDIR}/xdg
file: xdg/hob/macros.hob
|\x01hobinit
|writeln from XDG_CONFIG_HOME
file: .config/hob/macros.hob
|\x01hobinit
|writeln from ~/.config
out:
|HOB version 1.1
|macro file is ${CASEDIR}/xdg/hob/macros.hob
|from XDG_CONFIG_HOME
|
|hob>

#### a relative XDG_CONFIG_HOME is not used
env: XDG_CONFIG_HOME=xdg
file: xdg/hob/macros.hob
|\x01hobinit
|writeln from xdg
file: .config/hob/macros.hob
|\x01hobinit
|writeln from ~/.config
out:
|HOB version 1.1
|macro file is ${CASEDIR}/.config/hob/macros.hob
|from ~/.config
|
|hob>

#### macros.hob in the start directory comes before the user's own file
file: macros.hob
|\x01hobinit
|writeln from the start directory
file: .config/hob/macros.hob
|\x01hobinit
|writeln from ~/.config
out:
|HOB version 1.1
|macro file is macros.hob
|from the start directory
|
|hob>

#### a user's file whose path is longer than 65 characters is shown by its end
env: XDG_CONFIG_HOME=${CASEDIR}/configuration-directory-with-a-really-long-name
file: configuration-directory-with-a-really-long-name/hob/macros.hob
|\x01hobinit
|writeln found
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is .../hob/macros.hob
|found
|
|hob>mfile
|macro file is .../hob/macros.hob
|
|hob>

#### with -m the name given is used, also when the file is missing
env: COMSPEC=/nonexistent
args: -mmacros.hob
file: .config/hob/macros.hob
|\x01hobinit
|writeln from ~/.config
out:
|HOB version 1.1
|macro file is macros.hob
|
|HOB Error: can't open macro file macros.hob
|Invalid filespec for COMMAND.COM
|
|hob>
