# Minifies the game's script, Emscripten's index.js, for the site. esbuild keeps a script's
# top-level names as they are (another script may use them), and nearly all of index.js is top
# level; so the script is first wrapped in a function of its own, which takes the Module the
# page's bridge made. Inside it every name but the Module's members is the script's own.
#   cmake -DESBUILD=esbuild -DSCRIPT=index.js -DMINIFIED=site-scripts/index.js -P MinifyGameScript.cmake
cmake_minimum_required(VERSION 3.22)
foreach(variable ESBUILD SCRIPT MINIFIED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MinifyGameScript.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ "${SCRIPT}" script)
get_filename_component(folder "${MINIFIED}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(wrapped "${MINIFIED}.wrapped.js")
file(WRITE "${wrapped}" "(function (Module) {\n${script}\n})(window.Module);\n")
execute_process(
  COMMAND "${ESBUILD}" "${wrapped}" --minify --target=es2020 --log-level=warning
          "--outfile=${MINIFIED}"
  RESULT_VARIABLE status)
file(REMOVE "${wrapped}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild could not minify ${SCRIPT}")
endif()
