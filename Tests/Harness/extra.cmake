# The samples the harness tests run: built like every test, run under this test's environment.
add_executable(SanitizerSamples ${CMAKE_CURRENT_SOURCE_DIR}/Support/SanitizerSamples/SanitizerSamples.cpp)
target_link_libraries(SanitizerSamples PRIVATE VelvornTestMain)
add_dependencies(${target} SanitizerSamples)
target_compile_definitions(${target} PRIVATE
    "VELVORN_SANITIZER_SAMPLES=\"$<TARGET_FILE:SanitizerSamples>\"")
if(VELVORN_SANITIZE)
  target_compile_definitions(${target} PRIVATE VELVORN_SANITIZED)
endif()
