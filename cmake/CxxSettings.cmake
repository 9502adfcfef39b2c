# The language and warnings of all the game's C++, for the game's build and for the host build of
# the generators that the page's build makes (tools/host/).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(ZARVOK_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(ZARVOK_WERROR)
  add_compile_options(-Werror)
endif()
