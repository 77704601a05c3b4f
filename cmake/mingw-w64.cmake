# Cross-builds verb-quiz for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, for
# std::thread and std::mutex) against the libraries scripts/windows/build-deps.sh builds.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DVERBQUIZ_MINGW_PREFIX="$(scripts/windows/build-deps.sh | tail -1)"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(VERBQUIZ_MINGW_PREFIX "" CACHE PATH "The prefix scripts/windows/build-deps.sh built")
if(NOT IS_DIRECTORY "${VERBQUIZ_MINGW_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "VERBQUIZ_MINGW_PREFIX is not a prefix of scripts/windows/build-deps.sh")
endif()
# Try-compiles see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VERBQUIZ_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${VERBQUIZ_MINGW_PREFIX}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's files only, and their static link lines.
set(ENV{PKG_CONFIG_LIBDIR} "${VERBQUIZ_MINGW_PREFIX}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

# One file: the C and C++ run-times and winpthread linked in, no DLL beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The libraries are static: their headers must not ask for DLL imports.
set(CMAKE_C_FLAGS_INIT "-DGLIB_STATIC_COMPILATION -DCAIRO_WIN32_STATIC_BUILD")
set(CMAKE_CXX_FLAGS_INIT "-DGLIB_STATIC_COMPILATION -DCAIRO_WIN32_STATIC_BUILD")
# Last on every link line: Windows' own libraries, and DirectWrite, which pango's Windows font
# map (linked whatever is asked) uses and a static link meets only after it.
set(CMAKE_CXX_STANDARD_LIBRARIES
    "-ldwrite -lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32"
    CACHE STRING "Libraries every C++ program of the Windows tree links")
