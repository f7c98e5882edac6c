# Code flows one way: a folder of src/ may include only the folders below it in this list, and
# its own. A file that reaches up or sideways stops the configuration with the line that does.
set(KALDORA_LAYERS
  "text"                                       # Unicode text helpers
  "platform"                                   # the operating system's stand-ins
  "store"                                      # the library, its file and the catalogue's shape
  "net"                                        # HTTP and the JSON of answers
  "images maker playback provider"             # pictures; the maker's services; the player library; the provider
  "jobs"                                       # the background jobs and their messages
  "app"                                        # the application object
  "ui")                                        # the interface

# These folders never include the interface toolkit. In platform/ the window, the texture, the layout
# rest and the quick clicks and keys do, and app/ and ui/ above; the binding that puts the player's
# video into a draw list lives with the screens (ui/player/video_paint.*).
set(KALDORA_TOOLKIT_FREE text store net images maker playback provider jobs)
# Only platform/ includes the window library (GLFW): the folders above reach the window and its OpenGL
# context through platform/window.hpp.
set(KALDORA_WINDOW_LIBRARY_FOLDERS platform)

set(below "")
foreach(layer IN LISTS KALDORA_LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(allowed_${folder} ${below} ${folder})
  endforeach()
  list(APPEND below ${folders})
endforeach()
set(allowed_ ${below})  # src/main.cpp joins them all

# Each file's includes are read once. "folder/…" always names a folder of src/; <folder/…> does when a
# folder of src/ is named so (<sys/…> does not).
file(GLOB_RECURSE kaldora_source_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*)
foreach(file IN LISTS kaldora_source_files)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${file})
  string(REGEX MATCH "^[^/]+/" folder "${relative}")
  string(REPLACE "/" "" folder "${folder}")
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]GLFW/" AND NOT folder IN_LIST KALDORA_WINDOW_LIBRARY_FOLDERS)
      message(FATAL_ERROR "${file} includes the window library, which stays inside platform/: ${line}")
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]imgui" AND folder IN_LIST KALDORA_TOOLKIT_FREE)
      message(FATAL_ERROR "${file} includes the interface toolkit, which stays above ${folder}/: ${line}")
    endif()
    if(DEFINED allowed_${folder} AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*(\"|<)([a-z_]+)/")
      set(target "${CMAKE_MATCH_2}")
      if((CMAKE_MATCH_1 STREQUAL "\"" OR target IN_LIST below) AND NOT target IN_LIST allowed_${folder})
        message(FATAL_ERROR "${file} reaches ${target}/, which is not below ${folder}/: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
