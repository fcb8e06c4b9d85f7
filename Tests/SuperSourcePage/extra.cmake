# Its input helper overloads a neighbour's.
velvorn_compile_alone(${target} SuperSourcePageTests.cpp)
