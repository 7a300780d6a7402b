# Run by CPack on the staged files before it packs the .deb: Debian keeps a game's binary in
# /usr/games. Its data stays in /usr/share/kokoro, one folder up and over as from bin/, so the
# game finds it the same way.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin" "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
foreach(bin ${staged})
  get_filename_component(usr "${bin}" DIRECTORY)
  file(RENAME "${bin}" "${usr}/games")
endforeach()
if(NOT staged)
  message(FATAL_ERROR "packaging: no usr/bin staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
