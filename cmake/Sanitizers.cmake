# VERBALOOM_SANITIZE: sanitizers for every target of the build, comma-separated:
# address, undefined, thread (thread runs alone). For example
#   cmake -B build-asan -DVERBALOOM_SANITIZE=address,undefined
# A finding stops the program (no recovery), so a test that trips one fails.
set(VERBALOOM_SANITIZE "" CACHE STRING
    "Sanitizers for the whole build: address, undefined, thread (comma-separated)")
set_property(CACHE VERBALOOM_SANITIZE PROPERTY STRINGS "" "address,undefined" "address" "undefined"
                                                       "thread")

if(VERBALOOM_SANITIZE)
  string(REPLACE "," ";" _verbaloom_sanitizers "${VERBALOOM_SANITIZE}")
  foreach(_sanitizer IN LISTS _verbaloom_sanitizers)
    if(NOT _sanitizer MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "VERBALOOM_SANITIZE: unknown sanitizer '${_sanitizer}' "
                          "(address, undefined, thread)")
    endif()
  endforeach()
  if("thread" IN_LIST _verbaloom_sanitizers AND NOT VERBALOOM_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "VERBALOOM_SANITIZE: thread cannot be combined with another sanitizer")
  endif()
  add_compile_options(-fsanitize=${VERBALOOM_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VERBALOOM_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow-based warning misfires on instrumented code (inside std::regex and
    # std::function of libstdc++); the ordinary build keeps it.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
