# Repeats a neighbour's printer for gtest.
velvorn_compile_alone(${target} SuchzustandTests.cpp)
