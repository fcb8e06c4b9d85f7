# Their case tables and model helpers have the same names.
velvorn_compile_alone(${target} SimulatorDatensatzTests.cpp SimulierterAtemOperationenTests.cpp SimuliertesHyperDeckTests.cpp)
