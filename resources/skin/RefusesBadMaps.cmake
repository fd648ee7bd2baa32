# Runs the generator on pixel maps that each disagree with its table in one
# way: it must fail, name the map and leave the output folder unwritten.
file(READ ${MAPS} good)
set(cases
    "CHECK|map CHECK 7x7|map CHECK 8x7"
    "BULLET|.###.\n#####|.###.\n######"
    "RADIO|map RADIO 13x13|map WHEEL 13x13"
    "DROPDOWN|#####\n.###.\n..#..|#####\n.#x#.\n..#.."
)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 from)
  list(GET parts 2 to)
  string(REPLACE "\\n" "\n" from "${from}")
  string(REPLACE "\\n" "\n" to "${to}")
  string(FIND "${good}" "${from}" at)
  if(at LESS 0)
    message(FATAL_ERROR "case ${name}: the maps have no '${from}'")
  endif()
  string(REPLACE "${from}" "${to}" bad "${good}")
  set(work ${WORK}/${index})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${work}/maps.txt "${bad}")
  execute_process(COMMAND ${SKINGEN} --maps ${work}/maps.txt --out ${work}/out
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${name}: accepted")
  endif()
  string(REGEX MATCH "pixel map (${name}|WHEEL)" named "${error}")
  if(NOT named)
    message(FATAL_ERROR "case ${name}: the message does not name the map: ${error}")
  endif()
  if(EXISTS ${work}/out)
    message(FATAL_ERROR "case ${name}: something was written")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

# The good maps pass and write every image, the INI and the script.
set(work ${WORK}/good)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${SKINGEN} --maps ${MAPS} --out ${work} RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT EXISTS ${work}/skin.ini OR NOT EXISTS ${work}/skin.rc OR NOT EXISTS ${work}/ribbontab.png)
  message(FATAL_ERROR "the good maps were not drawn: ${error}")
endif()
