# cpp-httplib, the tests' and the benchmarks' HTTP servers, from Debian's source package. Debian's
# libcpp-httplib.so is built without the sanitizers, so ThreadSanitizer could not see the servers' threads
# (nor the tests' handlers they run), and its header holds only declarations. The single header is split
# here into a header and its implementation, as Debian's build splits it, and built with this build's
# flags; the same features as Debian's (TLS, gzip and brotli answers), so the servers answer alike.
set(HTTPLIB_DIR "${CMAKE_SOURCE_DIR}/.deps/cpp-httplib" CACHE PATH "cpp-httplib source (fetched by scripts/setup)")
if(NOT EXISTS "${HTTPLIB_DIR}/httplib.h" OR NOT EXISTS "${HTTPLIB_DIR}/split.py")
  message(FATAL_ERROR "cpp-httplib source not found in ${HTTPLIB_DIR}: run scripts/setup first")
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)

set(HTTPLIB_SPLIT_DIR "${CMAKE_BINARY_DIR}/cpp-httplib")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${HTTPLIB_DIR}/httplib.h")
# split.py rewrites its output only when the header is newer, so a new configuration rebuilds nothing.
execute_process(COMMAND "${Python3_EXECUTABLE}" "${HTTPLIB_DIR}/split.py" --out "${HTTPLIB_SPLIT_DIR}"
                RESULT_VARIABLE split_failed OUTPUT_VARIABLE split_output ERROR_VARIABLE split_output)
if(split_failed)
  message(FATAL_ERROR "could not split ${HTTPLIB_DIR}/httplib.h:\n${split_output}")
endif()

add_library(httplib STATIC "${HTTPLIB_SPLIT_DIR}/httplib.cc")
target_include_directories(httplib SYSTEM PUBLIC "${HTTPLIB_SPLIT_DIR}")
target_compile_definitions(httplib PUBLIC CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
target_link_libraries(httplib PUBLIC OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB PkgConfig::BROTLI Threads::Threads)
target_compile_options(httplib PRIVATE -w)
