# How the test folders build and register their test programs.
include(GoogleTest)

# Debian's own interpreter: the test scripts use its standard library only.
find_program(PLOVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(XVFB Xvfb REQUIRED)

# A test's TIMEOUT must exceed the deadlines of all its waits added up, so
# that a slow run fails with the test's own message rather than a kill; the
# end-to-end scripts add them up as they go and fail when the time given
# falls short. The X server's launcher stops the test itself this long
# before CTest would: up to 10 s for the test to clean up after SIGTERM and
# 5 s for the server to go, with room to spare.
set(PLOVANE_X_STOP_SECONDS 30)

# plovane_add_x_test(<name> <timeout> <command>...): the command as a test on
# an Xvfb screen of its own (tests/support/run_on_xvfb.py), which the server
# picks itself, so that runs side by side never share a display; the server
# goes when the test does, however it ends. Chromium refuses to run as root
# with its sandbox, and CI runs as root.
function(plovane_add_x_test name timeout)
  math(EXPR deadline "${timeout} - ${PLOVANE_X_STOP_SECONDS}")
  add_test(NAME ${name}
    COMMAND ${PLOVANE_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tests/support/run_on_xvfb.py
            --deadline ${deadline} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS e2e
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1"
    TIMEOUT ${timeout})
endfunction()

# plovane_add_test_program(<name>
#   SOURCES <file>...          the test sources, relative to the calling folder
#   LIBRARIES <target>...      what the tests use besides GoogleTest
#   [DEFINITIONS <def>...]     extra compile definitions
#   [MAIN <file>]              an entry point of the folder's own
#   [QT]                       the tests run under a QApplication on the
#                              offscreen platform (tests/support/qt_gtest_main.cpp
#                              unless MAIN names another)
#   [XVFB]                     the program runs as one test on an Xvfb screen
#   [TIMEOUT <seconds>])       per test (under XVFB, for the whole program); 60 unless given
# Each GoogleTest case becomes a test of its own, except under XVFB.
# PLOVANE_SOURCE_DIR names the source tree, for fixtures and form data.
function(plovane_add_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT;XVFB" "MAIN;TIMEOUT" "SOURCES;LIBRARIES;DEFINITIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "plovane_add_test_program: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  if(NOT arg_MAIN AND arg_QT)
    set(arg_MAIN ${PROJECT_SOURCE_DIR}/tests/support/qt_gtest_main.cpp)
  endif()

  add_executable(${name} ${arg_SOURCES} ${arg_MAIN})
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY PLOVANE_TEST_SOURCES ${source})
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE PLOVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ${arg_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock)
  if(NOT arg_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(arg_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    # Every file sees the same printers for Qt's strings: a file without them
    # would instantiate GoogleTest's byte dump for QString, and the linker
    # keeps one of the two for the whole program.
    target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()

  if(arg_XVFB)
    plovane_add_x_test(${name} ${arg_TIMEOUT} $<TARGET_FILE:${name}>)
  elseif(arg_QT)
    # One variable only: gtest_discover_tests flattens its PROPERTIES, so a
    # list value keeps just its first item. These tests start no Chromium
    # and need no sandbox setting.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# Test sources are listed by hand; one left out of every list would never be
# built or run, so a *_test.cpp that no test program names stops the build.
function(plovane_check_every_test_source_built folder)
  get_property(built GLOBAL PROPERTY PLOVANE_TEST_SOURCES)
  file(GLOB_RECURSE found ${folder}/*_test.cpp)
  foreach(source IN LISTS found)
    if(NOT source IN_LIST built)
      message(FATAL_ERROR "${source} is in no test program's SOURCES")
    endif()
  endforeach()
endfunction()
