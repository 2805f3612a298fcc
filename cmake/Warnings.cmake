# Warnings and sanitizers applied to the project's own targets only.
add_library(skyline_options INTERFACE)
target_compile_options(skyline_options INTERFACE -Wall -Wextra -Wpedantic)
if(SKYLINE_SANITIZE)
  target_compile_options(skyline_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(skyline_options INTERFACE -fsanitize=address,undefined)
endif()

# Headers nearly every file includes, compiled once per target: the build is mostly spent
# parsing these over and over.
set(SKYLINE_PRECOMPILED
  <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> <spdlog/spdlog.h>)

# Adds a static library made of every source below the given folders.
function(skyline_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC skyline_options)
  # The game's libraries share one precompiled header (the first one's): their flags are the same.
  if(name STREQUAL "skyline_engine" OR NOT SKYLINE_GAME_PCH_OWNER)
    target_precompile_headers(${name} PRIVATE ${SKYLINE_PRECOMPILED})
    if(NOT name STREQUAL "skyline_engine")
      set(SKYLINE_GAME_PCH_OWNER ${name} PARENT_SCOPE)
    endif()
  else()
    target_precompile_headers(${name} REUSE_FROM ${SKYLINE_GAME_PCH_OWNER})
  endif()
endfunction()
