# Dear ImGui 1.86 from Debian's source package, with 32-bit characters, FreeType glyphs and the
# std::string text fields.
if(NOT EXISTS "${IMGUI_DIR}/imgui.h")
  message(FATAL_ERROR "Dear ImGui source not found in ${IMGUI_DIR}: run scripts/setup first")
endif()

# Two sources are built from copies in the build folder with imgui_glyph_index.patch applied (the
# patch says why); the fetched source stays as it is.
set(IMGUI_PATCHED_DIR "${CMAKE_BINARY_DIR}/imgui-patched")
set(imgui_patch "${CMAKE_CURRENT_LIST_DIR}/imgui_glyph_index.patch")
set(imgui_patched_sources imgui_draw.cpp imgui_widgets.cpp)
file(REMOVE_RECURSE "${IMGUI_PATCHED_DIR}/work")
file(MAKE_DIRECTORY "${IMGUI_PATCHED_DIR}/work")
foreach(source IN LISTS imgui_patched_sources)
  file(COPY "${IMGUI_DIR}/${source}" DESTINATION "${IMGUI_PATCHED_DIR}/work")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${IMGUI_DIR}/${source}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${imgui_patch}")
execute_process(COMMAND patch --batch --forward --quiet -p1 -i "${imgui_patch}"
                WORKING_DIRECTORY "${IMGUI_PATCHED_DIR}/work" RESULT_VARIABLE patch_failed OUTPUT_VARIABLE patch_output
                ERROR_VARIABLE patch_output)
if(patch_failed)
  message(FATAL_ERROR "Dear ImGui in ${IMGUI_DIR} does not take ${imgui_patch}:\n${patch_output}")
endif()
foreach(source IN LISTS imgui_patched_sources)
  # Rewritten only when it changes, so that a new configuration rebuilds nothing.
  configure_file("${IMGUI_PATCHED_DIR}/work/${source}" "${IMGUI_PATCHED_DIR}/${source}" COPYONLY)
endforeach()

add_library(imgui STATIC
  ${IMGUI_DIR}/imgui.cpp ${IMGUI_PATCHED_DIR}/imgui_draw.cpp ${IMGUI_DIR}/imgui_tables.cpp
  ${IMGUI_PATCHED_DIR}/imgui_widgets.cpp ${IMGUI_DIR}/misc/freetype/imgui_freetype.cpp
  ${IMGUI_DIR}/misc/cpp/imgui_stdlib.cpp ${CMAKE_CURRENT_LIST_DIR}/imgui_context.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${IMGUI_DIR} ${IMGUI_DIR}/misc/freetype ${IMGUI_DIR}/misc/cpp)
target_compile_definitions(imgui PUBLIC IMGUI_USE_WCHAR32 IMGUI_ENABLE_FREETYPE IMGUI_DISABLE_OBSOLETE_FUNCTIONS
                                         "IMGUI_USER_CONFIG=\"${CMAKE_CURRENT_LIST_DIR}/imgui_config.h\"")
target_link_libraries(imgui PUBLIC Freetype::Freetype)
target_compile_options(imgui PRIVATE -w)


# The window and GL backends are their own target: headless tests need only `imgui`.
add_library(imgui_backends STATIC
  ${IMGUI_DIR}/backends/imgui_impl_glfw.cpp ${IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(imgui_backends SYSTEM PUBLIC ${IMGUI_DIR}/backends)
target_link_libraries(imgui_backends PUBLIC imgui PkgConfig::GLFW OpenGL::GL ${CMAKE_DL_LIBS})
target_compile_options(imgui_backends PRIVATE -w)
# The GL loader indexes its function table past the declared array on purpose.
if(KALDORA_SANITIZE OR KALDORA_FUZZ)
  target_compile_options(imgui_backends PRIVATE -fno-sanitize=undefined)
endif()
