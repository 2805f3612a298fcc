# Warnings and sanitizers applied to the project's own targets only.
add_library(skyline_options INTERFACE)
target_compile_options(skyline_options INTERFACE -Wall -Wextra -Wpedantic)
if(SKYLINE_SANITIZE)
  target_compile_options(skyline_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(skyline_options INTERFACE -fsanitize=address,undefined)
endif()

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
endfunction()
