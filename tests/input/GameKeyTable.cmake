# zarvok_game_key_table(TARGET): gives TARGET the shared key table (game-keys.txt, embedded as
# text so the tests need no file at run time, natively or under Wine) and its reader.
function(zarvok_game_key_table target)
  set(table ${CMAKE_SOURCE_DIR}/tests/input/game-keys.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} ZARVOK_GAME_KEY_TABLE)
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/game-key-table)
  file(CONFIGURE OUTPUT ${header_dir}/GameKeyTableText.h CONTENT
    "#pragma once\n// Made by the build from tests/input/game-keys.txt.\nnamespace zarvok::testing {\ninline constexpr const char* GameKeyTableText = R\"zarvokkeys(${ZARVOK_GAME_KEY_TABLE})zarvokkeys\";\n}\n"
    @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/input/GameKeyTable.cpp)
  target_include_directories(${target} PRIVATE ${header_dir} ${CMAKE_SOURCE_DIR}/tests/input)
endfunction()
