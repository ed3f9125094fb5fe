# Compiler settings of the two targets, as the interface libraries firmware_flags and host_flags.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS ON)  # TRY is a statement expression.

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Runs a module of tools/kesto_build/ with Debian's Python, which sees Debian's packages.
set(KESTO_PYTHON ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/tools /usr/bin/python3 -m)
set(KESTO_TOOLS ${PROJECT_SOURCE_DIR}/tools/kesto_build)

add_library(common_flags INTERFACE)
target_include_directories(common_flags INTERFACE
  ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include ${CMAKE_BINARY_DIR})
target_compile_options(common_flags INTERFACE
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-strict-aliasing -fno-math-errno
  -Wall -Wextra -Werror -Wno-missing-field-initializers
  # GCC 12 raises these inside the standard containers, on correct code.
  -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
  -Wno-maybe-uninitialized -Wno-free-nonheap-object)

add_library(firmware_flags INTERFACE)
target_link_libraries(firmware_flags INTERFACE common_flags)
target_compile_options(firmware_flags INTERFACE
  -fpie -mno-red-zone -ffunction-sections -fdata-sections -fvisibility=hidden
  -fno-stack-protector -fno-asynchronous-unwind-tables -fcf-protection=none -U_FORTIFY_SOURCE)

set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
add_library(host_flags INTERFACE)
target_link_libraries(host_flags INTERFACE common_flags)
target_compile_options(host_flags INTERFACE ${sanitizers} -g1 -fno-omit-frame-pointer)
target_compile_definitions(host_flags INTERFACE _GLIBCXX_ASSERTIONS)
target_link_options(host_flags INTERFACE ${sanitizers} -fuse-ld=mold)

# The fuzz preset builds the host libraries with clang and coverage for the fuzz targets; g++
# stays the compiler that checks warnings.
option(KESTO_FUZZ "Build the host libraries for the fuzz targets" OFF)
if(KESTO_FUZZ)
  target_compile_options(common_flags INTERFACE -w)
  target_compile_options(host_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Both targets link the same static archives from Debian.
set(KESTO_LIBRARY_INCLUDES /usr/include/cairo /usr/include/pixman-1 /usr/include/freetype2)
set(KESTO_ARCHIVES)
foreach(name cairo pixman-1 freetype png16 z lzma)
  find_library(ARCHIVE_${name} lib${name}.a REQUIRED)
  list(APPEND KESTO_ARCHIVES ${ARCHIVE_${name}})
endforeach()

function(kesto_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
