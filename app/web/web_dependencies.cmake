# The browser build links the libraries tools/build_web_deps.sh built from Debian's sources with
# Emscripten; the header-only ones are staged beside them.
set(FLING_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the Emscripten-built libraries")
if(NOT EXISTS ${FLING_WEB_DEPS}/lib/libBulletDynamics.a)
    message(FATAL_ERROR "No web libraries in ${FLING_WEB_DEPS}: run tools/build_web_deps.sh first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${FLING_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${FLING_WEB_DEPS})

find_package(Bullet REQUIRED CONFIG)
set(BULLET_INCLUDE_DIRS ${FLING_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES BulletSoftBody BulletDynamics BulletCollision LinearMath)
link_directories(${FLING_WEB_DEPS}/lib)

find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

foreach(header_only glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
    add_library(${header_only} INTERFACE IMPORTED)
    set_target_properties(${header_only} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FLING_WEB_DEPS}/include)
endforeach()

# One set of code-generation flags for every object: C++ exceptions are used by the loaders.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang accepts C++20 coroutines only through <experimental/coroutine> (engine/core/coroutine.h)
# and warns at every coroutine that this will change.
add_compile_options(-Wno-deprecated-experimental-coroutine)
