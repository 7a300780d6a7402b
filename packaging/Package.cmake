# The .deb that tools/package builds (cpack -G DEB) from the install layout above. The libraries
# it needs are found by dpkg-shlibdeps from what the binary links; only what it reads as files,
# the interface's fonts, is named here.
set(CPACK_PACKAGE_NAME kokoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kokoro developers")
set(CPACK_PACKAGE_CONTACT "The Kokoro developers <maintainers@kokoro-game.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person 3D school game")
set(CPACK_PACKAGE_DESCRIPTION
    "Sakura has fallen for Senpai, the new boy at her school, and Harumi stands in
her way. Walk the school from the gate to the classrooms, take on the missions
the other students give, and leave no trace before the day ends.")
set(CPACK_PACKAGE_FILE_NAME "kokoro_${PROJECT_VERSION}")  # the architecture is added below
set(CPACK_STRIP_FILES ON)  # the crash report's names are the exported ones, which stripping keeps
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOKORO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/DebianGames.cmake")

include(CPack)
