# bench_parsing: receiving cost of the text protocols against floors of the same run.
# Built with -DVELVORN_BUILD_BENCH=ON, best as RelWithDebInfo in build/bench.
option(VELVORN_BUILD_BENCH "Build the benchmarks" OFF)
if(VELVORN_BUILD_BENCH)
  add_executable(bench_parsing ${CMAKE_CURRENT_LIST_DIR}/ParsingBench.cpp)
  target_link_libraries(bench_parsing PRIVATE VelvornCore)
  set_target_properties(bench_parsing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Bench)
endif()
