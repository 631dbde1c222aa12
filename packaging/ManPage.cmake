# Writes the manual page from the game's own --help, so that the two cannot
# drift apart: the usage lines become the synopsis and each option line an
# entry of OPTIONS, set into the page's prose (kestrelgate.6.in).
#   cmake -DGAME=path/to/kestrelgate -DTEMPLATE=kestrelgate.6.in -DOUT=kestrelgate.6
#         -DKG_RELEASE_VERSION=1.0.0 -DKG_RELEASE_DATE=2027-01-01 -P ManPage.cmake
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${GAME} --help failed (${status})")
endif()

# Text for roff: backslashes doubled, hyphens as minus signs, and a line
# that would start with a control character guarded.
function(kg_roff text out)
  string(REPLACE "<kg-semicolon>" ";" text "${text}")
  string(REPLACE "<kg-open>" "[" text "${text}")
  string(REPLACE "<kg-close>" "]" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One list element a line: the characters a CMake list gives a meaning to
# are put aside first.
string(REPLACE ";" "<kg-semicolon>" help "${help}")
string(REPLACE "[" "<kg-open>" help "${help}")
string(REPLACE "]" "<kg-close>" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(options "")
set(in_usage TRUE)
foreach(line IN LISTS lines)
  if(in_usage AND line MATCHES "^usage: kestrelgate (.*)$")
    set(synopsis "${CMAKE_MATCH_1}")
  elseif(in_usage AND line MATCHES "^  +(<kg-open>.*)$")
    string(APPEND synopsis " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (-([^ ]| [^ ])+)  +(.+)$")
    set(in_usage FALSE)
    set(names "${CMAKE_MATCH_1}")
    kg_roff("${CMAKE_MATCH_3}" text)
    # "--data-dir DIR": the option in bold, its value in italics.
    if(names MATCHES "^([^ ]+) (.+)$")
      kg_roff("${CMAKE_MATCH_1}" name)
      kg_roff("${CMAKE_MATCH_2}" value)
      set(head "\\fB${name}\\fR \\fI${value}\\fR")
    else()
      kg_roff("${names}" name)
      string(REPLACE ", " "\\fR, \\fB" name "${name}")
      set(head "\\fB${name}\\fR")
    endif()
    string(APPEND options ".TP\n${head}\n${text}\n")
  elseif(NOT line STREQUAL "")
    set(in_usage FALSE)
  endif()
endforeach()
if(synopsis STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "${GAME} --help gave no usage line or no options")
endif()
kg_roff("${synopsis}" KG_SYNOPSIS)
string(REGEX REPLACE "\n$" "" KG_OPTIONS "${options}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
