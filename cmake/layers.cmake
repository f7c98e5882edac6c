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

set(below "")
foreach(layer IN LISTS KALDORA_LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE layer_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*)
    set(allowed ${below} ${folder})
    foreach(file IN LISTS layer_files)
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" target "${line}")
        if(NOT target IN_LIST allowed)
          message(FATAL_ERROR "${file} reaches ${target}/, which is not below ${folder}/: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(APPEND below ${folders})
endforeach()

# These folders never include the interface toolkit (only platform's window, app and ui do): the binding
# that puts the player's video into a draw list lives with the screens (ui/player/video_paint.*).
set(KALDORA_TOOLKIT_FREE text store net images maker playback provider jobs)
foreach(folder IN LISTS KALDORA_TOOLKIT_FREE)
  file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*)
  foreach(file IN LISTS folder_files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+[<\"]imgui")
    foreach(line IN LISTS includes)
      message(FATAL_ERROR "${file} includes the interface toolkit, which stays above ${folder}/: ${line}")
    endforeach()
  endforeach()
endforeach()
