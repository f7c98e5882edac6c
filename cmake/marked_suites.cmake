# Suites that run in a process of their own, beside the rest of their program: they start the test
# variant of the program or drive the real player library and its OpenGL window, which take long and
# hold the display, a GL driver or fixed ports. A test source marks such a suite with a line
# "// ctest: own process" above the suite's first test; "// ctest: alone" marks one that also clicks
# into and reads pixels of its own window, so it runs one at a time after the rest (scripts/test runs the
# tests labelled "alone" apart). Blanks after a marker do not matter; any other line that starts with
# "// ctest:", or a marker with no test after it, stops the configuration rather than being lost.
# Sets `suites_out` to the marked suites of `sources` and `alone_out` to those among them marked alone.
function(marked_suites sources suites_out alone_out)
  set(suites "")
  set(alone "")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^(// ctest:|TEST(_F|_P)?\\()")
    set(pending "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^// ctest: (own process|alone)[ \t\r]*$")
        set(pending "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^// ctest:")
        message(FATAL_ERROR "${source}: \"${line}\" is not a test marker; "
                            "write \"// ctest: own process\" or \"// ctest: alone\"")
      elseif(pending AND line MATCHES "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),")
        list(APPEND suites "${CMAKE_MATCH_2}")
        if(pending STREQUAL "alone")
          list(APPEND alone "${CMAKE_MATCH_2}")
        endif()
        set(pending "")
      endif()
    endforeach()
    if(pending)
      message(FATAL_ERROR "${source}: the marker \"// ctest: ${pending}\" has no test after it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(REMOVE_DUPLICATES alone)
  set(${suites_out} "${suites}" PARENT_SCOPE)
  set(${alone_out} "${alone}" PARENT_SCOPE)
endfunction()
