# libFuzzer targets (clang only), built with GIT_MSG_FUZZ=ON.
#
# Each tests/fuzz/<name>_fuzz.cc becomes an executable linked against the
# library sources compiled again with coverage instrumentation, AddressSanitizer
# and UBSan. ctest runs each one for GIT_MSG_FUZZ_SECONDS, starting from the
# seeds in tests/fuzz/corpus/<name>/; what it finds on the way goes to the
# build directory, never to the seeds.
option(GIT_MSG_FUZZ "Build the libFuzzer targets and register short fuzz runs" OFF)
set(GIT_MSG_FUZZ_SECONDS 20 CACHE STRING "How long ctest runs each fuzz target")

if(GIT_MSG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GIT_MSG_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  enable_testing()

  # -O1 whatever the build type: fuzzing wants speed, the sanitizers and the
  # library's assertions want the checks.
  set(fuzz_flags -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)

  get_target_property(fuzz_library_sources git_msg_lib SOURCES)
  add_library(git_msg_fuzz_lib STATIC ${fuzz_library_sources})
  target_include_directories(git_msg_fuzz_lib PUBLIC src ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(git_msg_fuzz_lib PUBLIC PkgConfig::UTF8PROC PRIVATE git_msg_warnings)
  target_compile_options(git_msg_fuzz_lib PUBLIC ${fuzz_flags} -fsanitize=fuzzer-no-link)

  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*_fuzz.cc)
  foreach(fuzz_source IN LISTS fuzz_sources)
    get_filename_component(fuzz_target ${fuzz_source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" fuzz_name ${fuzz_target})
    add_executable(${fuzz_target} ${fuzz_source})
    target_link_libraries(${fuzz_target} PRIVATE git_msg_fuzz_lib git_msg_warnings)
    target_link_options(${fuzz_target} PRIVATE -fsanitize=fuzzer,address,undefined)

    # New inputs go to the first folder, so the seeds in the tree stay as
    # they are; a failing input is written under artifacts/ and named in
    # the output.
    set(fuzz_work ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${fuzz_name})
    file(MAKE_DIRECTORY ${fuzz_work}/corpus ${fuzz_work}/artifacts)
    add_test(NAME fuzz_${fuzz_name}
      COMMAND ${fuzz_target}
        -max_total_time=${GIT_MSG_FUZZ_SECONDS}
        -max_len=16384
        -timeout=10
        -rss_limit_mb=2048
        -print_final_stats=1
        -artifact_prefix=${fuzz_work}/artifacts/
        ${fuzz_work}/corpus
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus/${fuzz_name})
    math(EXPR fuzz_timeout "${GIT_MSG_FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz_${fuzz_name} PROPERTIES
      TIMEOUT ${fuzz_timeout}
      ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endforeach()
endif()
