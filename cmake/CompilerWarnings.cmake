# verbaloom_warnings(<target>): the project's warning set, as errors when VERBALOOM_WERROR is on.
function(verbaloom_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(VERBALOOM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
