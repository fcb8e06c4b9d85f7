# The shipped preset catalogue is read where the build puts it for the application.
add_dependencies(${target} velvorn_bundle)
target_compile_definitions(${target} PRIVATE VELVORN_BUILD_DIR="${CMAKE_BINARY_DIR}")
# Repeats a neighbour's file-local helper.
velvorn_compile_alone(${target} SessionSuperSourceTests.cpp)
