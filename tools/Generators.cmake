# The generators' libraries and programs: ZARVOK_PLAIN_GENERATORS need the standard library only,
# ZARVOK_PNG_GENERATORS write PNG files and link zlib (zarvok_tools_png). Included by
# tools/CMakeLists.txt for the game's build and by tools/host/ for the page's.

get_filename_component(ZARVOK_REPO_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

add_library(zarvok_tools_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ByteFile.cpp ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavFile.cpp ${CMAKE_CURRENT_LIST_DIR}/TankArt.cpp)
target_include_directories(zarvok_tools_common PUBLIC ${ZARVOK_REPO_DIR})

foreach(tool ${ZARVOK_PLAIN_GENERATORS})
  add_executable(${tool} ${CMAKE_CURRENT_LIST_DIR}/${tool}.cpp)
  target_link_libraries(${tool} PRIVATE zarvok_tools_common)
endforeach()

if(ZARVOK_PNG_GENERATORS)
  find_package(ZLIB REQUIRED)
  add_library(zarvok_tools_png STATIC ${CMAKE_CURRENT_LIST_DIR}/PngFile.cpp)
  target_link_libraries(zarvok_tools_png PUBLIC zarvok_tools_common ZLIB::ZLIB)
  foreach(tool ${ZARVOK_PNG_GENERATORS})
    add_executable(${tool} ${CMAKE_CURRENT_LIST_DIR}/${tool}.cpp)
    target_link_libraries(${tool} PRIVATE zarvok_tools_png)
  endforeach()
endif()
