# Every dependency comes from Debian 12 packages (see the ./play and ./test scripts).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
# JSON errors name the field they are about ("/pieces/3/type"), so a content message can
# say which field is wrong. It changes the JSON type's layout: every target must agree.
add_compile_definitions(JSON_DIAGNOSTICS=1)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(box2d REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(glm REQUIRED)
# Vector and matrix operators are always inlined: in batched sources the compiler otherwise
# leaves them as calls, a third of a headless step (the arithmetic and so the results are the same).
add_compile_definitions(GLM_FORCE_INLINE)
if(SKYLINE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SKYLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Desktop backends: window and input, rendering, sound, text.
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# Gameplay videos.
pkg_check_modules(VIDEO REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
# Web requests.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
# The geocoding service's XML replies.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# The desktop's location service (GeoClue2) is asked over D-Bus.
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz fribidi fontconfig icu-uc)
