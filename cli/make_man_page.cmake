# Writes the manual page spritel.1 from the program's own help texts, so that the two never
# disagree: `spritel --help`, then `spritel COMMAND --help` for every command it lists.
# cmake -DSPRITEL=path/to/spritel -DOUTPUT=spritel.1 -DVERSION=x.y.z -P make_man_page.cmake

function(help_text out)
  execute_process(COMMAND "${SPRITEL}" ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "spritel ${ARGN} --help failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Preformatted roff: backslashes and hyphens escaped, lines that would read as requests guarded.
function(roff_block out text)
  string(STRIP "${text}" text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

help_text(main)
string(REGEX MATCH "^[^\n]*" summary "${main}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
string(REGEX REPLACE "^Spritel ([a-z]+)s " "\\1 " summary "${summary}") # "compiles" -> "compile"

# The commands: the indented words under "Subcommands:" up to the next blank line.
string(REGEX MATCH "Subcommands:\n([^\n]+\n)+" listed "${main}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${listed}")

roff_block(main_block "${main}")
set(page ".TH SPRITEL 1 \"\" \"spritel ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nspritel \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B spritel\n.I COMMAND\n[\\fIOPTIONS\\fR] [\\fIFILE\\fR...]\n")
string(APPEND page ".SH DESCRIPTION\n${main_block}")
string(APPEND page ".SH COMMANDS\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  help_text(command_help ${name})
  roff_block(block "${command_help}")
  string(APPEND page ".SS \"spritel ${name}\"\n${block}")
endforeach()
string(APPEND page ".SH ENVIRONMENT\n.TP\n.B NO_COLOR\nWhen set to a non-empty text, \\(lqerror:\\(rq and \\(lqwarning:\\(rq are never coloured. "
                   "Without it they are red and yellow on a terminal only, never in a pipe or file.\n")
string(APPEND page ".SH EXIT STATUS\n0 success (\\fBcheck\\fR: no errors, warnings at most), 1 an error, 2 a usage error; \\fBdiff\\fR: 0 the same, 1 different, 2 an error or a usage error.\n")
file(WRITE "${OUTPUT}" "${page}")
