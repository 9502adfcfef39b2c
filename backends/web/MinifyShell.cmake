# Writes the page's shell with its style sheet minified by esbuild; the markup stays as written.
#   cmake -DESBUILD=esbuild -DSHELL_SOURCE=shell.html -DMINIFIED=build/shell.html -P MinifyShell.cmake
cmake_minimum_required(VERSION 3.22)
foreach(variable ESBUILD SHELL_SOURCE MINIFIED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MinifyShell.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ "${SHELL_SOURCE}" shell)
string(FIND "${shell}" "<style>" start)
string(FIND "${shell}" "</style>" end)
if(start EQUAL -1 OR end LESS start)
  message(FATAL_ERROR "${SHELL_SOURCE} has no <style> element")
endif()
math(EXPR sheet_start "${start} + 7")
math(EXPR sheet_length "${end} - ${sheet_start}")
string(SUBSTRING "${shell}" 0 ${sheet_start} before)
string(SUBSTRING "${shell}" ${sheet_start} ${sheet_length} sheet)
string(SUBSTRING "${shell}" ${end} -1 after)

set(sheet_file "${MINIFIED}.css")
file(WRITE "${sheet_file}" "${sheet}")
execute_process(
  COMMAND "${ESBUILD}" "${sheet_file}" --minify --log-level=warning
  OUTPUT_VARIABLE minified_sheet
  RESULT_VARIABLE status)
file(REMOVE "${sheet_file}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild could not minify the style sheet of ${SHELL_SOURCE}")
endif()
string(STRIP "${minified_sheet}" minified_sheet)
file(WRITE "${MINIFIED}.new" "${before}${minified_sheet}${after}")
file(COPY_FILE "${MINIFIED}.new" "${MINIFIED}" ONLY_IF_DIFFERENT)
file(REMOVE "${MINIFIED}.new")
