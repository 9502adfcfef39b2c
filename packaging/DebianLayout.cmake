# Run by CPack on the staged tree before it builds the .deb: Debian keeps the commands of games
# in /usr/games. The launcher finds the game and its data relative to its own folder, and
# /usr/games lies as deep as /usr/bin, so it works there unchanged.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/zarvok")
  message(FATAL_ERROR "the staged package has no launcher ${staged}/bin/zarvok")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/zarvok" "${staged}/games/zarvok")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
