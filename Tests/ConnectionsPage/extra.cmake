# The discovery's hand-driven browser backend.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Discovery/FakeBrowserBackend.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Discovery)
