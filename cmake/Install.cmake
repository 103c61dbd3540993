# Installing the game: `cmake --install build --prefix P` gives
#   P/bin/sortie                       the game (finds the library through its RUNPATH)
#   P/lib/sortie/libsortie.so          the engine and game code (private to the game)
#   P/lib/sortie/libsortie_http.so     the HTTP client, opened on the first http(s) fetch
#   P/share/sortie/                    scenes, templates, animators, data, sounds
#   P/share/applications/sortie.desktop and P/share/icons/hicolor/NxN/apps/sortie.png
# The program looks for its assets in ../share/sortie from its own folder
# (platform/engine DefaultAssetRoot), so the prefix can be anywhere and moved.
# `cpack -G DEB` in the build folder packs the same tree under /usr.
include(GNUInstallDirs)
set(SORTIE_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/sortie)

install(TARGETS sortie RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sortie_runtime sortie_http LIBRARY DESTINATION ${SORTIE_PRIVATE_LIBDIR})
file(RELATIVE_PATH bin_to_lib /${CMAKE_INSTALL_BINDIR} /${SORTIE_PRIVATE_LIBDIR})
set_target_properties(sortie PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/sortie PATTERN README.md EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sortie.desktop DESTINATION share/applications)

# The icon is drawn by tools/icon at build time, at the sizes desktops look for.
set(icon_sizes 48 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files "")
foreach(size ${icon_sizes})
  list(APPEND icon_files ${icon_dir}/sortie-${size}.png)
endforeach()
add_executable(sortie_make_icon ${PROJECT_SOURCE_DIR}/tools/icon/make_icon.cpp)
sortie_link_game(sortie_make_icon)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND sortie_make_icon ${icon_dir} ${icon_sizes}
  DEPENDS sortie_make_icon
  COMMENT "Drawing the application icon")
add_custom_target(sortie_icons ALL DEPENDS ${icon_files})
foreach(size ${icon_sizes})
  install(FILES ${icon_dir}/sortie-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME sortie.png)
endforeach()

set(CPACK_PACKAGE_NAME sortie)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person commando shooter")
set(CPACK_PACKAGE_DESCRIPTION "Story missions against enemy waves, environment missions and a 5-v-5 team deathmatch against bots, with coins, a weapon store and daily rewards.")
set(CPACK_PACKAGE_CONTACT "Sortie maintainers <maintainers@sortie.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries we link are found by dpkg-shlibdeps. SDL2 and SDL2_mixer are
# opened at run time (platform/render/sdl_library.h), as are the GL and EGL
# loaders (through SDL), so they are named here; the UI font is the
# system's DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0 (>= 2.0.18), libsdl2-mixer-2.0-0 (>= 2.6.0), libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
