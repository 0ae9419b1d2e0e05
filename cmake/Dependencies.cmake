# Every library comes from Debian's packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(JPEG REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET opengl)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
# A window's real size on X11, where SDL reports the size it asked for.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec ogg)
# The encoder only makes test movies, benchmark input and the demo's movie.
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc ogg)

# Debian's luabind is built against the C build of Lua 5.2.
add_library(Lua::Luabind INTERFACE IMPORTED)
target_include_directories(Lua::Luabind INTERFACE /usr/include/lua5.2)
target_compile_definitions(Lua::Luabind INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
target_link_libraries(Lua::Luabind INTERFACE luabind PkgConfig::LUA)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

# Debian's TinyXML is built with its STL interface, and its header turns it on; say so
# everywhere, so no file sees the other class layout.
set_property(TARGET PkgConfig::TINYXML APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)
