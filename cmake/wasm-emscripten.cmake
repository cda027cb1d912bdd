# Build for WebAssembly with Debian's emscripten; programs built with it run under node (tests
# included, via ctest). scripts/wasm_check.sh sets what emscripten's own tools need.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
# Node 20 rejects the threads flag emcmake would add, and without --no-experimental-fetch the
# 3.1.6 loader fetch()es its .wasm file by path, which fails under node.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
# The default 16 MB heap is too small for the tests that play whole runs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sALLOW_MEMORY_GROWTH=1")
