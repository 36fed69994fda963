cmake_minimum_required(VERSION 3.16)
# Runs one headless script and checks its output against the .expected file beside it:
# every line there must equal a whole line of the output, in that order ("log: FingerBegin"
# is not met by "log: FingerBeginSwitch"). A line starting with "!" names text that no
# output line may contain. Blank lines and lines starting with "#" are skipped.
# "{track N}" in a line stands for the title of preset track N (assets/songs/songs.txt),
# so the files do not depend on the order of the preset songs. "{home}" stands for the
# run's home folder and "{env:NAME}" for the variable NAME the test gives the run.
#
# With -DOUTPUT=FILE -DEXPECTED=FILE it checks a saved output instead (the matcher's own tests).
if(DEFINED OUTPUT)
  file(READ ${OUTPUT} out)
  set(expected_file ${EXPECTED})
  set(output_file ${OUTPUT})
else()
  file(REMOVE_RECURSE ${WORKDIR})
  file(MAKE_DIRECTORY ${WORKDIR}/home)
  execute_process(
    COMMAND ${PROGRAM} --headless --home ${WORKDIR}/home --script ${SCRIPT}
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(output_file ${WORKDIR}/output.txt)
  file(WRITE ${output_file} "${out}")
  get_filename_component(dir ${SCRIPT} DIRECTORY)
  get_filename_component(name ${SCRIPT} NAME_WE)
  set(expected_file ${dir}/${name}.expected)
  set(want_rc 0)
  if(EXISTS ${dir}/${name}.rc)
    file(READ ${dir}/${name}.rc want_rc)
    string(STRIP "${want_rc}" want_rc)
  endif()
  if(NOT "${rc}" STREQUAL "${want_rc}")
    message(FATAL_ERROR "exit code ${rc}, expected ${want_rc}\n--- stdout ---\n${out}\n--- stderr ---\n${err}")
  endif()
endif()

# Takes the next line that is neither blank nor a "#" comment off the string in the
# variable `text` into the variable `line`; `more` is false once none is left. Plain
# strings, not CMake lists, so no text (semicolons, brackets) is read as list syntax.
macro(pop_line text line more)
  set(${more} FALSE)
  while(NOT ${more} AND NOT "${${text}}" STREQUAL "")
    string(FIND "${${text}}" "\n" _nl)
    if(_nl EQUAL -1)
      set(${line} "${${text}}")
      set(${text} "")
    else()
      string(SUBSTRING "${${text}}" 0 ${_nl} ${line})
      math(EXPR _next "${_nl} + 1")
      string(SUBSTRING "${${text}}" ${_next} -1 ${text})
    endif()
    if(NOT "${${line}}" STREQUAL "" AND NOT "${${line}}" MATCHES "^#")
      set(${more} TRUE)
    endif()
  endwhile()
endmacro()

# Preset titles by track: line N of the song list, not counting comments, is track N.
set(track_count 0)
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../assets/songs/songs.txt songs)
pop_line(songs song more)
while(more)
  string(FIND "${song}" "|" bar)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${song}" ${after} -1 track_${track_count})
  math(EXPR track_count "${track_count} + 1")
  pop_line(songs song more)
endwhile()

# Whole lines are found as "\n" + line + "\n" in the output framed by newlines; after a
# match the search goes on from the newline that ends it.
set(rest "\n${out}\n")
file(READ ${expected_file} expected)
while(TRUE)
  pop_line(expected line more)
  if(NOT more)
    break()
  endif()
  while(line MATCHES "{track ([0-9]+)}")
    set(n ${CMAKE_MATCH_1})
    if(n GREATER_EQUAL track_count)
      message(FATAL_ERROR "there is no preset track ${n}\n(in ${expected_file})")
    endif()
    string(REPLACE "{track ${n}}" "${track_${n}}" line "${line}")
  endwhile()
  if(DEFINED WORKDIR)
    string(REPLACE "{home}" "${WORKDIR}/home" line "${line}")
  endif()
  while(line MATCHES "{env:([A-Za-z_0-9]+)}")
    set(var ${CMAKE_MATCH_1})
    string(REPLACE "{env:${var}}" "$ENV{${var}}" line "${line}")
  endwhile()
  if(line MATCHES "^!(.*)$")
    string(FIND "${out}" "${CMAKE_MATCH_1}" pos)
    if(NOT pos EQUAL -1)
      message(FATAL_ERROR "unwanted line present: ${CMAKE_MATCH_1}\n(output in ${output_file})")
    endif()
    continue()
  endif()
  string(FIND "${rest}" "\n${line}\n" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "missing (in order, as a whole line): ${line}\n(output in ${output_file})")
  endif()
  string(LENGTH "\n${line}" len)
  math(EXPR cut "${pos} + ${len}")
  string(SUBSTRING "${rest}" ${cut} -1 rest)
endwhile()
