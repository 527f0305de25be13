# Control-C while a macro runs: "[Break]", then the question "Terminate
# Macro?" with a bell before each key until y or n (either case) comes, and
# the question erased again: n goes on with the macro, y ends it. Byte-exact,
# since the screen keeps nothing of the question. Each control-C is typed
# once the loop runs: after the macro's first line, and after the question
# has been erased again.

#### n goes on, a stray key rings again, and Y ends the macro
args: -mmacros.hob
mode: raw
file-crlf: macros.hob
|\x01hobinit
|\x01spin
|writeln looping
|:top
|goto top
keys: spin<enter>
keys-nowait: <until:looping\r\n><ctrl-c>
keys: x
keys: n
keys-nowait: <until:\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b><ctrl-c>
keys: Y
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>\e[K\e7s\e8\e[1C\e7p\e8\e[1C\e7i\e8\e[1C\e7n\e8\e[1C
|looping
|[Break]
|
|
|Terminate Macro?  \a\a\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b[Break]
|
|
|Terminate Macro?  \a\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b
|hob>\e[K
bells: 3
