# WebAssembly for the browser (wasm32-wasi) with Debian 12's own toolchain:
# clang-14 and lld-14 with wasi-libc and libc++ built for wasm32, and LLVM's
# archiver (packages clang-14 lld-14 llvm-14 wasi-libc libc++-14-dev-wasm32
# libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32), all under /usr.
# CMake 3.25 has no WASI platform: the target is described as a generic
# system, a wasm32 processor.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# LLVM's archiver indexes wasm objects; GNU ar, which CMake would find first,
# writes archives without an index that wasm-ld then refuses.
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

# The runtime is built without exceptions: the game reports failures as values.
# Nothing asks a type at run time either, so no type information is kept.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
# The smallest code, for a page that downloads it: -Oz rather than CMake's -Os.
# Set in the cache before CMake would put its own default there.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags for the size-optimised build")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
