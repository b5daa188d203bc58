# Run by cpack on the staged tree before the archive is made: the package
# lays the game out as Debian lays out its games, whatever the build's own
# install layout.
#  - the program in /usr/games, and the desktop entry starting it from there;
#  - stripped as Debian strips (symbols no one links against, the compiler's
#    comments and notes); the debug symbols are the distribution's to keep.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr")
  # Some generators stage into a component folder.
  file(GLOB root LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
endif()
set(games "${root}/usr/games")
set(from "${root}/usr/${CPACK_POMURU_BINDIR}/pomuru-panel")
if(NOT EXISTS "${games}/pomuru-panel")
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "debian_layout: no program at ${from}")
  endif()
  file(MAKE_DIRECTORY "${games}")
  file(RENAME "${from}" "${games}/pomuru-panel")
  get_filename_component(bin "${from}" DIRECTORY)
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
endif()

set(desktop "${root}/usr/share/applications/${CPACK_POMURU_DESKTOP_ID}.desktop")
file(READ "${desktop}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=/usr/games/pomuru-panel" entry "${entry}")
file(WRITE "${desktop}" "${entry}")

if(CPACK_POMURU_STRIP)
  execute_process(
    COMMAND "${CPACK_POMURU_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded
            "${games}/pomuru-panel"
    RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "debian_layout: strip failed on ${games}/pomuru-panel")
  endif()
endif()
