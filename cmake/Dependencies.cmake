# Every third-party library the project links, found once here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)
# OpenGL: the Khronos header of 3.3 core only (types, enums); the functions
# come from the window's context at run time (src/platform/render/gl_api.h).
find_path(GL_COREARB_INCLUDE_DIR GL/glcorearb.h REQUIRED)
add_library(sortie_gl_headers INTERFACE)
target_include_directories(sortie_gl_headers SYSTEM INTERFACE ${GL_COREARB_INCLUDE_DIR})
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer QUIET)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS PkgConfig::SDL2MIXER)
endif()
# SDL2 and SDL2_mixer are opened at run time (src/platform/render/sdl_library.h):
# their headers only, and the dynamic loader.
add_library(sortie_sdl_headers INTERFACE)
target_include_directories(sortie_sdl_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(sortie_sdl_headers INTERFACE ${CMAKE_DL_LIBS})

# Bullet's config exports variables, not targets.
add_library(sortie_bullet INTERFACE)
target_include_directories(sortie_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} /usr/include/bullet)
target_link_libraries(sortie_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

# Recast/Detour ship only libraries and headers.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(sortie_recast INTERFACE)
target_include_directories(sortie_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(sortie_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(sortie_stb INTERFACE)
target_include_directories(sortie_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(SORTIE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SORTIE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
