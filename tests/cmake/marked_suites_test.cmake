# The test markers as the configuration reads them (cmake -P, WORK a scratch folder): blanks after a
# marker do not matter, and a misspelt marker or one with no test after it stops the configuration.
# Given SOURCE, it only reads that source's markers, as the configuration would.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/marked_suites.cmake)

if(DEFINED SOURCE)
  marked_suites("${SOURCE}" suites alone)
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

file(WRITE "${WORK}/marked_test.cpp"
     "// ctest: own process \nTEST(Trailing, A) {}\n\n"
     "// ctest: alone\t\nTEST_F(Clicking, B) {}\nTEST(Clicking, C) {}\n\n"
     "// ctest: own process\nTEST_P(Exact, D) {}\n"
     "TEST(Unmarked, E) {}\n")
marked_suites("${WORK}/marked_test.cpp" suites alone)
if(NOT suites STREQUAL "Trailing;Clicking;Exact" OR NOT alone STREQUAL "Clicking")
  message(FATAL_ERROR "marked suites \"${suites}\", alone \"${alone}\"; "
                      "expected \"Trailing;Clicking;Exact\", alone \"Clicking\"")
endif()

# Each of these stops a configuration that reads it, naming the line.
set(refused_own "// ctest: own-process\nTEST(Misspelt, A) {}\n")
set(refused_word "// ctest: alone please\nTEST(Wordy, A) {}\n")
set(refused_last "TEST(Before, A) {}\n// ctest: alone\n")
foreach(name own word last)
  file(WRITE "${WORK}/${name}_test.cpp" "${refused_${name}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/${name}_test.cpp -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0)
    message(FATAL_ERROR "the markers of \"${refused_${name}}\" were read without complaint")
  endif()
  if(NOT error MATCHES "${name}_test.cpp")
    message(FATAL_ERROR "the refusal does not name the source: ${error}")
  endif()
endforeach()
