# Checks that the build put the demo library beside the built program, then installs the
# build into a fresh PREFIX and checks what a desktop and a user rely on:
#   bin/zelvo leads to the executable, which has the library beside it (it reads it there);
#   the desktop entry is valid and names the installed program, icon and window class;
#   every hicolor icon is a PNG of the size its folder names.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

function(expect_demo_library_beside program)
  get_filename_component(folder "${program}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DEMO_LIBRARY}" "${folder}/zelvo.dat"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    fail("the library beside ${program} is missing or not the demo library")
  endif()
endfunction()

expect_demo_library_beside("${BUILT_PROGRAM}")

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  fail("cmake --install failed: ${result}")
endif()

# The program and its library.
set(link "${PREFIX}/bin/zelvo")
if(NOT IS_SYMLINK "${link}")
  fail("${link} is not a link to the program")
endif()
file(REAL_PATH "${link}" program)
file(REAL_PATH "${PREFIX}/${PROGRAM_DIR}/zelvo" expected_program)
if(NOT program STREQUAL expected_program)
  fail("bin/zelvo leads to ${program}, not to ${expected_program}")
endif()
if(NOT EXISTS "${program}")
  fail("${program} is missing")
endif()
expect_demo_library_beside("${program}")

# The desktop entry.
set(entry "${PREFIX}/share/applications/zelvo.desktop")
find_program(validate desktop-file-validate)
if(NOT validate)
  fail("desktop-file-validate is missing (scripts/install-deps.sh installs desktop-file-utils)")
endif()
execute_process(COMMAND "${validate}" "${entry}" RESULT_VARIABLE invalid OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT invalid EQUAL 0 OR NOT "${report}" STREQUAL "")
  fail("${entry} does not validate: ${report}")
endif()
file(STRINGS "${entry}" lines)
foreach(wanted "Exec=zelvo" "Icon=zelvo" "StartupWMClass=zelvo")
  if(NOT wanted IN_LIST lines)
    fail("${entry} lacks the line ${wanted}")
  endif()
endforeach()

# The icons: a PNG's width and height stand in its header at bytes 16..23.
foreach(size 16 24 32 48 64 128 256)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zelvo.png")
  if(NOT EXISTS "${icon}")
    fail("missing icon ${icon}")
  endif()
  file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${expected}" 2 -1 hex)
  string(LENGTH "${hex}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(dimension "${zeros}${hex}")
  if(NOT header STREQUAL "${dimension}${dimension}")
    fail("${icon} is not ${size} x ${size} (header ${header})")
  endif()
endforeach()
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/zelvo.svg")
  fail("missing the scalable icon")
endif()
