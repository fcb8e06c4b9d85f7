# A start of the program, as far as its one running copy goes, run as a process of its own.
add_executable(RunningCopy ${CMAKE_CURRENT_SOURCE_DIR}/Support/RunningCopy/RunningCopy.cpp)
target_link_libraries(RunningCopy PRIVATE VelvornSessions)
add_dependencies(${target} RunningCopy)
target_compile_definitions(${target} PRIVATE "VELVORN_RUNNING_COPY=\"$<TARGET_FILE:RunningCopy>\"")
