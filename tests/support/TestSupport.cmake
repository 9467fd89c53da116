# The virtual clock and the fake desktop behind the translator window's ports, shared by
# the unit tests and the benchmarks; whichever is configured first defines the target.
include_guard(GLOBAL)

add_library(verbaloom_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakePorts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualScheduler.cpp
)
target_include_directories(verbaloom_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(verbaloom_test_support PUBLIC verbaloom_core)
verbaloom_warnings(verbaloom_test_support)
