# Makes SITE the folder a host serves: the page's files and nothing else, the service worker
# given a version that is a hash of them. Unchanged files are left alone (their dates stay, so
# browsers revalidate them cheaply) and anything else in the folder is removed.
#   cmake -DSITE=DIR -DSW_TEMPLATE=sw.js -DFILES="a|b|..." -P MakeSite.cmake
# FILES are full paths; each lands in SITE under its own name.
cmake_minimum_required(VERSION 3.22)
foreach(variable SITE SW_TEMPLATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeSite.cmake: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" FILES "${FILES}")
file(MAKE_DIRECTORY "${SITE}")
set(names sw.js)
set(hashes)
set(quoted)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  list(APPEND names "${name}")
  file(SHA256 "${file}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
  file(COPY_FILE "${file}" "${SITE}/${name}" ONLY_IF_DIFFERENT)
endforeach()

string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 ZARVOK_SITE_VERSION)
list(JOIN quoted ", " ZARVOK_SITE_FILES)
# configure_file writes only when the text changes.
configure_file("${SW_TEMPLATE}" "${SITE}/sw.js" @ONLY)

file(GLOB present LIST_DIRECTORIES true RELATIVE "${SITE}" "${SITE}/*" "${SITE}/.*")
foreach(name IN LISTS present)
  if(NOT name IN_LIST names)
    file(REMOVE_RECURSE "${SITE}/${name}")
  endif()
endforeach()
